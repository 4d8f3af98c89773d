// Content-Length framing of the protocol's messages.
#include "lsp/transport.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace wdc::lsp {
namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != 0; ++i) {
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                static_cast<unsigned char>(prefix[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

ReadResult ReadMessage(std::istream& in, std::string* body) {
  bool sawHeader = false;
  bool lengthValid = false;
  size_t length = 0;
  std::string line;
  for (;;) {
    if (!std::getline(in, line)) return ReadResult::kEnd;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      if (!sawHeader) continue;  // blank lines between messages
      break;
    }
    sawHeader = true;
    if (StartsWithNoCase(line, "content-length:")) {
      const char* p = line.c_str() + 15;
      while (*p == ' ' || *p == '\t') ++p;
      char* end = nullptr;
      errno = 0;
      unsigned long long n = std::strtoull(p, &end, 10);
      while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
      lengthValid =
          end != p && end != nullptr && *end == 0 && errno == 0 && *p != '-' && n <= kMaxBody;
      length = lengthValid ? static_cast<size_t>(n) : 0;
    }
  }
  if (!lengthValid) return ReadResult::kBadHeader;
  body->assign(length, '\0');
  if (length > 0 && !in.read(body->data(), static_cast<std::streamsize>(length))) {
    return ReadResult::kEnd;
  }
  return ReadResult::kMessage;
}

bool WriteMessage(std::ostream& out, const std::string& body) {
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace wdc::lsp
