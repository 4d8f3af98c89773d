// UTF-8 read strictly, one code point at a time, and written; UTF-16 beside it for the
// wide-character interfaces of a Windows host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wdc {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One code point read from UTF-8.
struct Utf8Char {
  char32_t code;    // U+FFFD where the bytes are not UTF-8
  uint32_t length;  // the bytes it takes, at least one
  bool valid;
};

// The code point at `text[at]`, which is before the end. Bytes that are not UTF-8 (a stray
// continuation byte, a lead byte that begins no form, a sequence cut short, an overlong form,
// a surrogate, a code point past U+10FFFF) are one U+FFFD for as many bytes as still began a
// well-formed sequence: a byte that could begin the next character is never taken with them.
Utf8Char DecodeUtf8(std::string_view text, size_t at);

// Whether `code` is a Unicode scalar value, which is all that UTF-8 and UTF-16 can carry.
inline bool IsScalarValue(char32_t code) {
  return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// The bytes of `code` in UTF-8; one that is no scalar value is written as U+FFFD.
uint32_t Utf8Length(char32_t code);
void AppendUtf8(char32_t code, std::string* out);

// UTF-16 in units of any 16-bit type: char16_t, or wchar_t on Windows. Malformed UTF-8 and
// unpaired surrogates become U+FFFD.
template <class Unit>
void AppendUtf16(std::string_view utf8, std::basic_string<Unit>* out) {
  static_assert(sizeof(Unit) == 2);
  for (size_t i = 0; i < utf8.size();) {
    Utf8Char c = DecodeUtf8(utf8, i);
    i += c.length;
    if (c.code < 0x10000) {
      *out += static_cast<Unit>(c.code);
    } else {
      *out += static_cast<Unit>(0xD800 + ((c.code - 0x10000) >> 10));
      *out += static_cast<Unit>(0xDC00 + ((c.code - 0x10000) & 0x3FF));
    }
  }
}

template <class Unit>
void AppendUtf8OfUtf16(std::basic_string_view<Unit> utf16, std::string* out) {
  static_assert(sizeof(Unit) == 2);
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t unit = static_cast<char16_t>(utf16[i]);
    bool high = unit >= 0xD800 && unit <= 0xDBFF;
    char32_t next = i + 1 < utf16.size() ? static_cast<char16_t>(utf16[i + 1]) : 0;
    if (high && next >= 0xDC00 && next <= 0xDFFF) {
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
      ++i;
    } else {
      // A lone surrogate is no scalar value and is written as U+FFFD.
      AppendUtf8(unit, out);
    }
  }
}

}  // namespace wdc
