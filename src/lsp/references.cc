// textDocument/references: every line that names the block under the cursor.
#include "lsp/handlers.h"

namespace wdc::lsp {

// Without a name under the cursor the answer is an empty array, not null.
json References(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  const NameUse* at = NameAt(d, world.OffsetOf(d, params));
  json list = json::array();
  if (at == nullptr) return list;
  bool declaration =
      params.contains("context") && params["context"].value("includeDeclaration", false);
  const NameUse* definition = d.analysis.definitionOf(at->name);
  for (const NameUse& n : d.analysis.names) {
    if (n.name != at->name) continue;
    // The definition is told from the uses by its address in `names`, so the loop must refer to
    // the entries, not copy them. It is listed only when the client asks for it.
    if (&n == definition && !declaration) continue;
    list.push_back({{"uri", d.uri}, {"range", world.RangeOf(d, n.span)}});
  }
  return list;
}

}  // namespace wdc::lsp
