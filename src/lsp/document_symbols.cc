// textDocument/documentSymbol: the blocks of a source, with their FONT blocks inside.
#include <algorithm>
#include <string_view>

#include "lsp/handlers.h"

namespace wdc::lsp {
namespace {

// Turns the blocks of the analysis into the editor's outline. DocumentSymbols makes one label per
// block from its kind, its name and, for a MODEL block, the arguments ModelNames gathers; Symbol
// then adds the ranges and calls itself for the FONT blocks inside. Places go from 1-based lines
// to byte offsets, and from there through the world to editor ranges.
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
  uint64_t start = lines[b.firstLine - 1].text().start;
  // The larger line number is used, so a lastLine below firstLine falls back on the first line: 0
  // with firstLine 5 reads index 4, not an index below zero.
  uint64_t end = lines[std::max(b.lastLine, b.firstLine) - 1].text().end;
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

// A MODEL block is named by the models it drives: the argument of each of its NAME lines,
// as written, without the quotes.
std::string ModelNames(const World& world, const Document& d, const Block& b) {
  const Analysis& a = d.analysis;
  uint64_t start = a.lines[b.firstLine - 1].text().start;
  uint64_t end = a.lines[std::max(b.lastLine, b.firstLine) - 1].text().end;
  std::string names;
  for (const Keyword& k : a.keywords) {
    // The keyword list covers the whole source, so the block's own NAME lines are picked out by
    // their offsets.
    if (k.span.start < start || k.span.start >= end || k.context != Context::kModel ||
        k.word != "NAME") {
      continue;
    }
    uint64_t lineEnd = a.lines[a.lineAt(k.span.start)].text().end;
    std::string_view rest = std::string_view(d.bytes).substr(k.span.end, lineEnd - k.span.end);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    // The size test keeps a lone quote from counting as both the opening and the closing one,
    // which would make size() - 2 wrap around.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
      rest = rest.substr(1, rest.size() - 2);
    }
    // A NAME with no argument, or with just a pair of quotes, adds nothing, so no stray comma
    // appears.
    if (rest.empty()) continue;
    if (!names.empty()) names += ", ";
    names += world.EditorText(rest);
  }
  return names;
}

}  // namespace

json DocumentSymbols(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  json list = json::array();
  for (const Block& b : d.analysis.blocks) {
    std::string name = ContextName(b.kind);
    if (!b.name.empty()) name += " " + world.EditorText(b.name);
    if (b.kind == Context::kModel) {
      std::string models = ModelNames(world, d, b);
      if (!models.empty()) name += " " + models;
    }
    list.push_back(Symbol(world, d, b, name));
  }
  return list;
}

}  // namespace wdc::lsp
