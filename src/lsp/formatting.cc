// textDocument/formatting: the source in the canonical layout of `wdr fmt`.
#include "format/format.h"
#include "lsp/handlers.h"

namespace wdc::lsp {

json Formatting(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  std::string formatted = format::FormatSource(d.bytes);
  json edits = json::array();
  if (formatted == d.bytes) return edits;
  edits.push_back(
      {{"range", world.RangeOf(d, {0, d.bytes.size()})}, {"newText", world.EditorText(formatted)}});
  return edits;
}

}  // namespace wdc::lsp
