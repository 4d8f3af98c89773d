// Character classes of the driver language: blanks, words, letters and the upper-case fold.
#pragma once

#include <array>
#include <cstddef>

namespace wdc {

namespace chars_detail {

// Blanks are 0x09 to 0x0D, 0x20 and 0xFF (the no-break space of code page 850).
constexpr std::array<bool, 256> MakeBlankTable() {
  std::array<bool, 256> t{};
  for (size_t c = 0x09; c <= 0x0D; ++c) t[c] = true;
  t[0x20] = t[0xFF] = true;
  return t;
}

// A byte's upper-case fold: a-z to capitals, and the accented letters of code page 850 to
// plain capitals or to their own capitals.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> t{};
  for (size_t i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (size_t c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 'a' + 'A');
  struct Group {
    unsigned char to;
    const char* from;
  };
  const Group groups[] = {
      {0x41, "\x83\x84\x85\x8E\xA0\xA6\xC6\xC7"},
      {0x43, "\x80\x87"},
      {0x45, "\x82\x88\x89\x8A\x90\xD2\xD3\xD4"},
      {0x46, "\x9F"},
      {0x49, "\x8B\x8C\x8D\xA1\xD6\xD7\xD8"},
      {0x4E, "\xA4\xA5"},
      {0x4F, "\x93\x94\x95\x99\xA2\xA7\xE0\xE2\xE3\xE4\xE5"},
      {0x55, "\x81\x96\x97\x9A\xA3\xE9\xEA\xEB"},
      {0x59, "\x98\xEC\xED"},
      {0x8F, "\x86"},
      {0x92, "\x91"},
      {0x9D, "\x9B"},
      {0xD1, "\xD0"},
      {0xE8, "\xE7"},
  };
  for (const Group& g : groups) {
    for (const char* p = g.from; *p != 0; ++p) t[static_cast<unsigned char>(*p)] = g.to;
  }
  return t;
}

// Looked up on every byte of a statement, so they live here for the callers to inline.
inline constexpr std::array<bool, 256> kBlank = MakeBlankTable();
inline constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

}  // namespace chars_detail

inline bool isBlank(unsigned char c) { return chars_detail::kBlank[c]; }
// Letters as a flag declaration knows them: A-Z, a-z and the letters of code page 850.
bool isLetter(unsigned char c);
// The upper-case fold of one byte (code page 850 accented letters fold to plain capitals).
inline unsigned char foldByte(unsigned char c) { return chars_detail::kFold[c]; }

// First position at or after `p` that is not a blank; stops at the terminating zero.
inline const char* skipBlanks(const char* p) {
  while (*p != 0 && isBlank(static_cast<unsigned char>(*p))) ++p;
  return p;
}
inline char* skipBlanks(char* p) {
  while (*p != 0 && isBlank(static_cast<unsigned char>(*p))) ++p;
  return p;
}
// First position at or after `p` that is a blank or the terminating zero.
inline const char* skipWord(const char* p) {
  while (*p != 0 && !isBlank(static_cast<unsigned char>(*p))) ++p;
  return p;
}
inline char* skipWord(char* p) {
  while (*p != 0 && !isBlank(static_cast<unsigned char>(*p))) ++p;
  return p;
}
// Folds a zero-terminated text in place.
void foldUpper(char* text);
// Folds `count` bytes in place.
void foldUpper(char* text, size_t count);

}  // namespace wdc
