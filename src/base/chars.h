// Character classes of the driver language: blanks, words, letters and the upper-case fold.
#pragma once

#include <cstddef>

namespace wdc {

// Blanks are 0x09 to 0x0D, 0x20 and 0xFF (the no-break space of code page 850).
inline bool isBlank(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xFF; }
// Letters as a flag declaration knows them: A-Z, a-z and the letters of code page 850.
bool isLetter(unsigned char c);
// The upper-case fold of one byte (code page 850 accented letters fold to plain capitals).
unsigned char foldByte(unsigned char c);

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
