// Names between UTF-8 and code page 850, through the shared UTF-8 codec and the code page table.
#include "hosts/host_names.h"

#include "base/utf8.h"
#include "platform/code_page_850.h"

namespace wdc {

std::string Utf8ToCodePage850(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    Utf8Char c = DecodeUtf8(text, i);
    int byte = c.valid ? UnicodeToCodePage850(c.code) : -1;
    if (byte < 0) return std::string(text);
    out += static_cast<char>(byte);
    i += c.length;
  }
  return out;
}

std::string CodePage850ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(CodePage850ToUnicode(static_cast<unsigned char>(c)), &out);
  return out;
}

}  // namespace wdc
