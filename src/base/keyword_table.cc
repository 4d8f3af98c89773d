// Exact lookup in a keyword list.
#include "base/keyword_table.h"

#include <cstddef>

#include "base/status.h"

namespace wdc {
namespace {

// The rest of the word after a first byte that matched.
bool SameAfterFirst(const char* w, const char* word) {
  size_t k = 1;
  while (w[k] != 0 && w[k] == word[k]) ++k;
  return w[k] == word[k];
}

}  // namespace

int KeywordTable::find(const char* word) const {
  const unsigned char first = static_cast<unsigned char>(word[0]);
  if (first == 0) return status::kNotFound;
  if (indexed_ && first >= kFirstByte && first < kFirstByte + kBytes) {
    for (uint8_t i = first_[first - kFirstByte]; i != kNone; i = next_[i]) {
      if (SameAfterFirst(words[i], word)) return i;
    }
    return status::kNotFound;
  }
  // Only the words of that first byte are compared on, with no library call per entry.
  for (int i = 0; words[i][0] != 0; ++i) {
    if (static_cast<unsigned char>(words[i][0]) == first && SameAfterFirst(words[i], word)) {
      return i;
    }
  }
  return status::kNotFound;
}

}  // namespace wdc
