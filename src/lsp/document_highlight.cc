// textDocument/documentHighlight: the block under the cursor where it is defined and named.
#include "lsp/handlers.h"

namespace wdc::lsp {
namespace {

constexpr int kRead = 2;
constexpr int kWrite = 3;

}  // namespace

json DocumentHighlight(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  const NameUse* at = NameAt(d, world.OffsetOf(d, params));
  json list = json::array();
  if (at == nullptr) return list;
  const NameUse* definition = d.analysis.definitionOf(at->name);
  for (const NameUse& n : d.analysis.names) {
    if (n.name != at->name) continue;
    // A block that repeats a name is no definition: the first one is what uses resolve to.
    int kind = &n == definition ? kWrite : kRead;
    list.push_back({{"range", world.RangeOf(d, n.span)}, {"kind", kind}});
  }
  return list;
}

}  // namespace wdc::lsp
