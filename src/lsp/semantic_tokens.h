// textDocument/semanticTokens: the tokens of a document, of a range of it, or the edits to
// those sent before; each answer written as JSON text, without a tree of its numbers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lsp/world.h"

namespace wdc::lsp {

json SemanticTokensLegend();

// The tokens last sent for each open document, which a delta is counted from.
class SemanticTokens {
 public:
  // Each appends the JSON text of its result to `out`.
  void Full(World& world, const json& params, std::string* out);
  void Delta(World& world, const json& params, std::string* out);
  void Range(World& world, const json& params, std::string* out);
  // The document was closed: what was sent for it is of no more use.
  void Forget(const std::string& uri) { sent_.erase(uri); }

 private:
  struct Sent {
    std::string resultId;
    std::vector<uint32_t> data;
  };
  // Keeps `data` as the tokens sent for `uri`; the same tokens as last time keep their id.
  const Sent& Keep(const std::string& uri, std::vector<uint32_t> data);

  std::map<std::string, Sent> sent_;
  uint64_t serial_ = 0;
};

}  // namespace wdc::lsp
