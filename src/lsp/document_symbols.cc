// textDocument/documentSymbol: the blocks of a source, with their FONT blocks inside.
#include "lsp/handlers.h"

namespace wdc::lsp {
namespace {

int SymbolKind(Context kind) {
  switch (kind) {
    case Context::kCommands:
      return 2;  // Module
    case Context::kTypeface:
      return 5;  // Class
    case Context::kFont:
      return 23;  // Struct
    case Context::kWidths:
      return 18;  // Array
    case Context::kTranslates:
      return 19;  // Object
    default:
      return 11;  // Interface
  }
}

json Symbol(const World& world, const Document& d, const Block& b, const std::string& name) {
  const std::vector<Line>& lines = d.analysis.lines;
  uint64_t start = lines[b.firstLine - 1].text.start;
  uint64_t end = lines[std::max(b.lastLine, b.firstLine) - 1].text.end;
  json s = {{"name", name},
            {"kind", SymbolKind(b.kind)},
            {"range", world.RangeOf(d, {start, end})},
            {"selectionRange", world.RangeOf(d, b.nameSpan)}};
  if (!b.fonts.empty()) {
    json children = json::array();
    for (size_t i = 0; i < b.fonts.size(); ++i) {
      children.push_back(Symbol(world, d, b.fonts[i], "FONT " + std::to_string(i + 1)));
    }
    s["children"] = children;
  }
  return s;
}

}  // namespace

json DocumentSymbols(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  json list = json::array();
  for (const Block& b : d.analysis.blocks) {
    std::string name = ContextName(b.kind);
    if (!b.name.empty()) name += " " + world.EditorText(b.name);
    list.push_back(Symbol(world, d, b, name));
  }
  return list;
}

}  // namespace wdc::lsp
