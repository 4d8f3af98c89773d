// Exact lookup in a keyword list.
#include "base/keyword_table.h"

#include <cstddef>

#include "base/status.h"

namespace wdc {

int KeywordTable::find(const char* word) const {
  // The lists are short and their words mostly differ in the first letter, so a word is
  // compared on only after its first letter matched, with no library call per entry.
  const char first = word[0];
  if (first == 0) return status::kNotFound;
  for (int i = 0; words[i][0] != 0; ++i) {
    const char* w = words[i];
    if (w[0] != first) continue;
    size_t k = 1;
    while (w[k] != 0 && w[k] == word[k]) ++k;
    if (w[k] == word[k]) return i;
  }
  return status::kNotFound;
}

}  // namespace wdc
