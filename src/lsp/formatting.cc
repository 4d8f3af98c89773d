// textDocument/formatting: the source in the canonical layout of `wdr fmt`, as one edit of the
// lines that change, so that the editor keeps its marks on the lines around them.
#include "format/format.h"
#include "lsp/handlers.h"

namespace wdc::lsp {

json Formatting(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  const std::string& a = d.bytes;
  std::string b = format::FormatSource(a);
  json edits = json::array();
  if (a == b) return edits;
  // The lines before the first difference and after the last stay as they are.
  uint64_t same = 0;
  while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
  uint64_t start = d.index.ToOffset({d.index.ToPosition(same).line, 0});
  uint64_t tail = 0;
  while (tail < a.size() - start && tail < b.size() - start &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  uint64_t end = a.size() - tail;
  Position p = d.index.ToPosition(end);
  if (p.character != 0) end = d.index.ToOffset({p.line + 1, 0});
  uint64_t newEnd = b.size() - (a.size() - end);
  edits.push_back(
      {{"range", world.RangeOf(d, {start, end})},
       {"newText", world.EditorText(std::string_view(b).substr(start, newEnd - start))}});
  return edits;
}

}  // namespace wdc::lsp
