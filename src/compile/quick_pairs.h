// One-scan readers of the common form of a table line: a pair of small decimal numbers
// around a colon, and a first word tested for the block's closing keyword. They accept
// only what the exact scanners read the same way and leave everything else to them.
#pragma once

#include "base/chars.h"
#include "source/source_reader.h"
#include "source/walk_observer.h"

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

// A pair of the common form, as the exact scanners cut it out of the line: the code from
// its first digit to the colon, the value from its first digit to the byte after its last
// one, and where the scanners leave the cursor after it.
struct Pair {
  char* code;
  char* colon;
  char* value;
  char* valueEnd;
  char* next;
  int codeValue;
  int valueValue;
};

// Reads the pair from `p` on: a code, a colon and a word value. False, with `pair` in an
// unknown state, for any other form.
inline bool ReadPair(char* p, Pair* pair) {
  pair->code = skipBlanks(p);
  const char* q = pair->code;
  pair->codeValue = ReadSmallNumber(q);
  if (pair->codeValue < 0) return false;
  q = skipBlanks(q);
  if (*q != ':') return false;
  pair->colon = p + (q - p);
  pair->value = skipBlanks(pair->colon + 1);
  q = pair->value;
  pair->valueValue = ReadSmallNumber(q);
  if (pair->valueValue < 0 || (*q != 0 && !isBlank(static_cast<unsigned char>(*q)))) return false;
  pair->valueEnd = p + (q - p);
  pair->next = *q == 0 ? pair->valueEnd : pair->valueEnd + 1;
  return true;
}

// Cuts a pair read by ReadPair out of the line as the exact scanners cut it, and tells the
// watching tool of it as they would.
inline void TellPair(SourceReader& r, WalkObserver& o, BlockKind kind, const Pair& q) {
  *q.colon = 0;
  *q.valueEnd = 0;
  r.markItem(q.value, q.valueEnd);
  const char* line = r.lineText();
  TablePair pair{q.code, static_cast<uint16_t>(q.code - line), q.codeValue};
  pair.value = q.value;
  pair.valueAt = static_cast<uint16_t>(q.value - line);
  pair.plain = true;
  o.pairRead(kind, pair);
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
