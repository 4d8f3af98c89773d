// textDocument/foldingRange: one range per block and per FONT block.
#include "lsp/handlers.h"

namespace wdc::lsp {
namespace {

// Folds each block from its first line to its last, then does the same for its FONT blocks. Lines
// become editor lines by way of byte offsets, and a block that starts and ends on one editor line
// gets no range.
void Add(const Document& d, const Block& b, json& list) {
  if (b.lastLine > b.firstLine) {
    const std::vector<Line>& lines = d.analysis.lines;
    uint32_t start = d.index.ToPosition(lines[b.firstLine - 1].text().start).line;
    uint32_t end = d.index.ToPosition(lines[b.lastLine - 1].text().start).line;
    if (end > start) list.push_back({{"startLine", start}, {"endLine", end}, {"kind", "region"}});
  }
  for (const Block& font : b.fonts) Add(d, font, list);
}

}  // namespace

json FoldingRanges(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  json list = json::array();
  for (const Block& b : d.analysis.blocks) Add(d, b, list);
  return list;
}

}  // namespace wdc::lsp
