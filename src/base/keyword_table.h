// Ordered keyword lists; a keyword's position is its index.
#pragma once

#include <cstdint>

namespace wdc {

struct KeywordTable {
  // Built at compile time for the tables of the language: the words by their first byte.
  constexpr KeywordTable(const char* const* list) : words(list) {
    int count = 0;
    while (list[count][0] != 0) ++count;
    if (count > kIndexed) return;
    indexed_ = true;
    for (uint8_t& f : first_) f = kNone;
    // Each byte's chain runs in index order, so that the lowest index wins, as in a scan.
    for (int i = count - 1; i >= 0; --i) {
      const unsigned char c = static_cast<unsigned char>(list[i][0]);
      if (c < kFirstByte || c >= kFirstByte + kBytes) continue;
      next_[i] = first_[c - kFirstByte];
      first_[c - kFirstByte] = static_cast<uint8_t>(i);
    }
  }

  // Entries, ended by an empty text.
  const char* const* words;

  // Index of `word` (compared exactly), or -1.
  int find(const char* word) const;

 private:
  // Bytes '!' to '`' start the words indexed; others are looked for word by word.
  static constexpr unsigned kFirstByte = 0x21;
  static constexpr unsigned kBytes = 64;
  static constexpr int kIndexed = 255;
  static constexpr uint8_t kNone = 0xFF;
  bool indexed_ = false;
  uint8_t first_[kBytes] = {};   // the first word of each byte, kNone when none starts so
  uint8_t next_[kIndexed] = {};  // the next word with the same first byte, kNone at the end
};

}  // namespace wdc
