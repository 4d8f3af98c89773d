// UTF-8 decoding and encoding over the code page 850 table.
#include "hosts/host_names.h"

#include "platform/code_page_850.h"

namespace wdc {
namespace {

// Decodes one UTF-8 character at `text[*i]`, moving `*i` past it; -1 when it is malformed.
long DecodeUtf8(std::string_view text, size_t* i) {
  unsigned char lead = static_cast<unsigned char>(text[*i]);
  size_t length = lead < 0x80             ? 1
                  : (lead & 0xE0) == 0xC0 ? 2
                  : (lead & 0xF0) == 0xE0 ? 3
                  : (lead & 0xF8) == 0xF0 ? 4
                                          : 0;
  if (length == 0 || *i + length > text.size()) return -1;
  long code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    unsigned char b = static_cast<unsigned char>(text[*i + k]);
    if ((b & 0xC0) != 0x80) return -1;
    code = (code << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are not UTF-8.
  static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return -1;
  }
  *i += length;
  return code;
}

void EncodeUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string Utf8ToCodePage850(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    long code = DecodeUtf8(text, &i);
    int byte = code < 0 ? -1 : UnicodeToCodePage850(static_cast<char32_t>(code));
    if (byte < 0) return std::string(text);
    out += static_cast<char>(byte);
  }
  return out;
}

std::string CodePage850ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) EncodeUtf8(CodePage850ToUnicode(static_cast<unsigned char>(c)), &out);
  return out;
}

}  // namespace wdc
