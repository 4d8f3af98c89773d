// Exact lookup in a keyword list.
#include "base/keyword_table.h"

#include <cstring>

#include "base/status.h"

namespace wdc {

int KeywordTable::find(const char* word) const {
  for (int i = 0; words[i][0] != 0; ++i) {
    if (std::strcmp(words[i], word) == 0) return i;
  }
  return status::kNotFound;
}

}  // namespace wdc
