// Content-Length framing of the protocol's messages.
#include "lsp/transport.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>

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

// Reads one header line without its LF; false at the end of the input. A line longer than
// kMaxHeaderLine is read to its end but kept short, so that it cannot be a valid header.
bool ReadHeaderLine(std::istream& in, std::string* line) {
  line->clear();
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return !line->empty();
    }
    if (c == '\n') return true;
    if (line->size() < kMaxHeaderLine) line->push_back(static_cast<char>(c));
  }
}

}  // namespace

bool MessageReader::FindHeader() {
  static constexpr std::string_view kHeader = "content-length:";
  std::streambuf* buffer = in_.rdbuf();
  size_t matched = 0;
  // The header's first letter appears nowhere else in it, so a mismatch starts over.
  while (matched < kHeader.size()) {
    int c = buffer->sgetc();
    if (c == std::char_traits<char>::eof()) {
      in_.setstate(std::ios::eofbit);
      return false;
    }
    char lower = static_cast<char>(std::tolower(c));
    if (lower == kHeader[matched]) {
      ++matched;
    } else {
      matched = lower == kHeader[0] ? 1 : 0;
    }
    buffer->sbumpc();
  }
  return true;
}

ReadResult MessageReader::Read(std::string* body) {
  bool sawHeader = false;
  bool lengthValid = false;
  bool tooLarge = false;
  size_t length = 0;
  std::string line;
  std::string found;  // the start of the header line that FindHeader read
  if (lost_) {
    if (!FindHeader()) return ReadResult::kEnd;
    lost_ = false;
    found = "content-length:";
  }
  for (;;) {
    if (!ReadHeaderLine(in_, &line)) return ReadResult::kEnd;
    if (!found.empty()) {
      line.insert(0, found);
      found.clear();
    }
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
      lengthValid = end != p && end != nullptr && *end == 0 && errno == 0 && *p >= '0' &&
                    *p <= '9' && n <= kMaxBody;
      tooLarge = !lengthValid && end != p && end != nullptr && *end == 0 && *p >= '0' && *p <= '9';
      length = lengthValid ? static_cast<size_t>(n) : 0;
    }
  }
  if (!lengthValid) {
    lost_ = true;
    return tooLarge ? ReadResult::kTooLarge : ReadResult::kBadHeader;
  }
  // The body is filled as its bytes arrive, so that a length the input never fills costs
  // only room never touched; its room is made once, not doubled as it grows.
  body->clear();
  body->reserve(length);
  constexpr size_t kChunk = size_t{1} << 20;
  while (body->size() < length) {
    size_t have = body->size();
    size_t want = std::min(kChunk, length - have);
    body->resize(have + want);
    if (!in_.read(body->data() + have, static_cast<std::streamsize>(want))) return ReadResult::kEnd;
  }
  return ReadResult::kMessage;
}

bool WriteMessage(std::ostream& out, const std::string& body) {
  return WriteMessage(out, body.size(), [&body](std::ostream& o) { o << body; });
}

bool WriteMessage(std::ostream& out, size_t length,
                  const std::function<void(std::ostream&)>& write) {
  out << "Content-Length: " << length << "\r\n\r\n";
  write(out);
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace wdc::lsp
