// textDocument/semanticTokens: the tokens of a document, of a range of it, or the edits to
// those sent before; each result is written out as text straight from the packed numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "lsp/world.h"

namespace wdc::lsp {

json SemanticTokensLegend();

// The JSON text of a result: `before`, the numbers [first, last) as an array, and `after`.
// The numbers belong to the SemanticTokens that made it, or to `own`, and stay until its next
// request.
struct TokensText {
  std::string before;
  const uint32_t* first = nullptr;
  const uint32_t* last = nullptr;
  std::string after;
  std::vector<uint32_t> own;

  size_t size() const;
  void WriteTo(std::ostream& out) const;
};

// The tokens last sent for each open document, which a delta is counted from.
class SemanticTokens {
 public:
  TokensText Full(World& world, const json& params);
  TokensText Delta(World& world, const json& params);
  TokensText Range(World& world, const json& params);
  // The document was closed: what was sent for it is of no more use.
  void Forget(const std::string& uri) { sent_.erase(uri); }

 private:
  struct Sent {
    std::string resultId;
    std::vector<uint32_t> data;
  };
  // Keeps `data` as the tokens sent for `uri`; the same tokens as last time keep their id.
  const Sent& Keep(const std::string& uri, std::vector<uint32_t> data);
  static TokensText Whole(const Sent& sent);

  std::map<std::string, Sent> sent_;
  uint64_t serial_ = 0;
};

}  // namespace wdc::lsp
