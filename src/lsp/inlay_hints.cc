// textDocument/inlayHint: what the compiler makes of bytes that do not show it themselves: the
// byte of an escape, the capitals of a block name written without quotes, and the record a
// block becomes in the compiled driver.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lsp/handlers.h"
#include "output/record_format.h"

namespace wdc::lsp {

json InlayHints(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  const json& range = params.at("range");
  Span wanted{d.index.ToOffset(PositionParam(range.at("start"))),
              d.index.ToOffset(PositionParam(range.at("end")))};
  auto in = [&wanted](Span s) { return s.end > wanted.start && s.start <= wanted.end; };
  const Analysis& a = d.analysis;
  std::vector<std::pair<uint64_t, std::string>> found;
  for (const Escape& e : a.escapes) {
    if (in(e.span)) found.emplace_back(e.span.end, ByteName(world, e.byte));
  }
  for (const NameUse& n : a.names) {
    std::string_view written(d.bytes.data() + n.span.start, n.span.end - n.span.start);
    if (!n.quoted && written != n.name && in(n.span)) {
      found.emplace_back(n.span.end, "= " + world.EditorText(n.name));
    }
  }
  // Record 1 is the header; then each block is one record, in the order of the source. Past
  // the most a driver may have the compiler refuses the source, and there is no such record.
  for (size_t i = 0; world.recordNumbers && i < a.blocks.size() && i + 2 <= format::kMaxRecords;
       ++i) {
    const Block& b = a.blocks[i];
    if (!in(b.keyword) && !in(b.nameSpan)) continue;
    uint64_t at = b.nameSpan.end;
    if (at < d.bytes.size() && d.bytes[at] == '"' && b.nameSpan.start != b.keyword.start) ++at;
    found.emplace_back(at, "record " + std::to_string(i + 2));
  }
  // The names list holds definitions before uses: the editor wants source order.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  json hints = json::array();
  for (const auto& [offset, label] : found) {
    hints.push_back(
        {{"position", world.PositionOf(d, offset)}, {"label", label}, {"paddingLeft", true}});
  }
  return hints;
}

}  // namespace wdc::lsp
