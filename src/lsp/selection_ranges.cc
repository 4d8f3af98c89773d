// textDocument/selectionRange: from the token at a position out to its line, its blocks and
// the whole document.
#include <vector>

#include "lsp/handlers.h"

namespace wdc::lsp {
namespace {

// The bytes of a block from its opening keyword to the end of its last line's text.
Span BlockSpan(const Analysis& a, const Block& b) {
  size_t last = b.lastLine == 0 ? 0 : b.lastLine - 1;
  if (last >= a.lines.size()) last = a.lines.empty() ? 0 : a.lines.size() - 1;
  uint64_t end = a.lines.empty() ? a.size : a.lines[last].text().end;
  return {b.keyword.start, end > b.keyword.start ? end : b.keyword.end};
}

// The spans around `offset`, the innermost first, each holding the one before it.
std::vector<Span> Around(const Analysis& a, uint64_t offset) {
  std::vector<Span> spans;
  auto add = [&spans](Span s) {
    if (s.end <= s.start) return;
    if (!spans.empty() && (s.start > spans.back().start || s.end < spans.back().end)) return;
    if (!spans.empty() && s.start == spans.back().start && s.end == spans.back().end) return;
    spans.push_back(s);
  };
  for (const Token& t : a.tokens) {
    if (t.span.contains(offset)) {
      add(t.span);
      break;
    }
  }
  if (!a.lines.empty()) {
    const Line& line = a.lines[a.lineAt(offset)];
    if (line.text().touches(offset)) add(line.text());
  }
  std::vector<Span> blocks;  // the outermost first
  for (const Block& b : a.blocks) {
    Span s = BlockSpan(a, b);
    if (!s.touches(offset)) continue;
    blocks.push_back(s);
    for (const Block& font : b.fonts) {
      Span f = BlockSpan(a, font);
      if (f.touches(offset)) blocks.push_back(f);
    }
    break;
  }
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) add(*it);
  add({0, a.size});
  return spans;
}

}  // namespace

json SelectionRanges(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  json list = json::array();
  for (const json& position : params.at("positions")) {
    uint64_t offset = d.index.ToOffset(PositionParam(position));
    std::vector<Span> spans = Around(d.analysis, offset);
    json range = nullptr;
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
      json r = {{"range", world.RangeOf(d, *it)}};
      if (!range.is_null()) r["parent"] = std::move(range);
      range = std::move(r);
    }
    // An empty document: the position itself.
    if (range.is_null()) range = {{"range", world.RangeOf(d, {offset, offset})}};
    list.push_back(std::move(range));
  }
  return list;
}

}  // namespace wdc::lsp
