// Putting a token table in order, which a token made for a line other than the current one
// would leave out of it.
#include "lsp/token_table.h"

#include <algorithm>
#include <vector>

namespace wdc::lsp {

void TokenTable::SortByStart() {
  if (InOrder()) return;
  std::vector<Token> tokens(begin(), end());
  std::stable_sort(tokens.begin(), tokens.end(),
                   [](const Token& x, const Token& y) { return x.span.start < y.span.start; });
  TokenTable own;
  for (const Token& t : tokens) own.push_back(t);
  *this = std::move(own);
}

}  // namespace wdc::lsp
