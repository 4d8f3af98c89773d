// textDocument/definition: from a block name to the line that defines the block.
#include "lsp/handlers.h"

namespace wdc::lsp {

const NameUse* NameAt(const Document& d, uint64_t offset) {
  const NameUse* found = nullptr;
  for (const NameUse& n : d.analysis.names) {
    // A cursor just past a name still stands on it, unless another name starts there.
    if (n.span.contains(offset)) return &n;
    if (n.span.touches(offset) && found == nullptr) found = &n;
  }
  return found;
}

json Definition(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  const NameUse* use = NameAt(d, world.OffsetOf(d, params));
  if (use == nullptr) return nullptr;
  const NameUse* definition = d.analysis.definitionOf(use->name);
  if (definition == nullptr) return nullptr;
  return {{"uri", d.uri}, {"range", world.RangeOf(d, definition->span)}};
}

}  // namespace wdc::lsp
