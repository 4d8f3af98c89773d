// One-scan readers of the common form of a table line: a pair of small decimal numbers
// around a colon, and a first word tested for the block's closing keyword. They accept
// only what the exact scanners read the same way and leave everything else to them.
#pragma once

#include "base/chars.h"

namespace wdc::quick {

// A value of one to three decimal digits, at most 255, not followed by a fourth digit:
// what parseByteValue reads without its general path. Moves `p` past the digits; -1 with
// `p` unchanged otherwise.
inline int ReadSmallNumber(const char*& p) {
  auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0'); };
  unsigned v = digit(p[0]);
  if (v >= 10) return -1;
  size_t n = 1;
  for (; n < 4 && digit(p[n]) < 10; ++n) v = v * 10 + digit(p[n]);
  if (n == 4 || v > 255) return -1;
  p += n;
  return static_cast<int>(v);
}

// The code of a pair and its colon, from `p` on: blanks, the number, blanks, ":". Returns
// the position after the colon and sets `code`, or nullptr.
inline const char* ReadCode(const char* p, int* code) {
  p = skipBlanks(p);
  int v = ReadSmallNumber(p);
  if (v < 0) return nullptr;
  p = skipBlanks(p);
  if (*p != ':') return nullptr;
  *code = v;
  return p + 1;
}

// A word value from `p` on, as nextWord cuts it: blanks, the number, then a blank or the
// end of the line. Returns where nextWord leaves the cursor and sets `value`, or nullptr.
inline const char* ReadWordValue(const char* p, int* value) {
  p = skipBlanks(p);
  int v = ReadSmallNumber(p);
  if (v < 0) return nullptr;
  if (*p != 0 && !isBlank(static_cast<unsigned char>(*p))) return nullptr;
  *value = v;
  return *p == 0 ? p : p + 1;
}

// True when the line's first word, folded as keywords are, is `word` (in capitals).
inline bool FirstWordIs(const char* line, const char* word) {
  const char* p = skipBlanks(line);
  for (; *word != 0; ++p, ++word) {
    if (foldByte(static_cast<unsigned char>(*p)) != static_cast<unsigned char>(*word)) return false;
  }
  return *p == 0 || isBlank(static_cast<unsigned char>(*p));
}

}  // namespace wdc::quick
