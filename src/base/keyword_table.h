// Ordered keyword lists; a keyword's position is its index.
#pragma once

namespace wdc {

struct KeywordTable {
  // Entries, ended by an empty text.
  const char* const* words;

  // Index of `word` (compared exactly), or -1.
  int find(const char* word) const;
};

}  // namespace wdc
