// The strict UTF-8 decoder: the range of each continuation byte leaves no malformed form.
#include "base/utf8.h"

namespace wdc {

Utf8Char DecodeUtf8(std::string_view text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, true};
  // The second byte's range is narrower after four lead bytes: below it E0 and F0 would be
  // overlong, above it ED would be a surrogate and F4 past U+10FFFF. C0, C1 and F5 to FF
  // begin nothing but such forms, and 80 to BF continue, never begin.
  uint32_t length;
  char32_t code;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kReplacementCharacter, 1, false};
  }
  for (uint32_t k = 1; k < length; ++k) {
    if (at + k >= text.size()) return {kReplacementCharacter, k, false};
    const unsigned char b = static_cast<unsigned char>(text[at + k]);
    if (b < low || b > high) return {kReplacementCharacter, k, false};
    code = (code << 6) | (b & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {code, length, true};
}

uint32_t Utf8Length(char32_t code) {
  if (!IsScalarValue(code)) return 3;
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

void AppendUtf8(char32_t code, std::string* out) {
  if (!IsScalarValue(code)) code = kReplacementCharacter;
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace wdc
