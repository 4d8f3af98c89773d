// textDocument/publishDiagnostics: every finding of the linter, with its range and notes.
#include <algorithm>

#include "lsp/handlers.h"

namespace wdc::lsp {

Span FindingSpan(const Document& d, const lint::Location& where) {
  const std::vector<Line>& lines = d.analysis.lines;
  if (where.line == 0) return {0, 0};
  // Past the last line: the end of the source, where a block was left open.
  if (where.line > lines.size()) return {d.bytes.size(), d.bytes.size()};
  Span text = lines[where.line - 1].text();
  if (where.column > 0) {
    uint64_t start = std::min(text.start + where.column - 1, text.end);
    uint64_t end = where.endColumn > where.column
                       ? std::min(text.start + where.endColumn - 1, text.end)
                       : text.end;
    return {start, std::max(start, end)};
  }
  // The whole statement: the line without its leading blanks.
  uint64_t start = text.start;
  while (start < text.end && (d.bytes[start] == ' ' || d.bytes[start] == '\t')) ++start;
  return {start, text.end};
}

json DiagnosticOf(const World& world, const Document& d, const lint::Finding& f) {
  json item = {{"range", world.RangeOf(d, FindingSpan(d, f.where))},
               {"severity", f.severity == lint::Severity::kError     ? 1
                            : f.severity == lint::Severity::kWarning ? 2
                                                                     : 3},
               {"source", "wdr"},
               {"message", world.EditorText(f.text)}};
  if (!f.name.empty()) item["code"] = f.name;
  if (!f.notes.empty()) {
    json related = json::array();
    for (const lint::Note& n : f.notes) {
      related.push_back(
          {{"location", {{"uri", d.uri}, {"range", world.RangeOf(d, FindingSpan(d, n.where))}}},
           {"message", world.EditorText(n.text)}});
    }
    item["relatedInformation"] = related;
  }
  return item;
}

std::string PublishDiagnostics(const World& world, const Document& d) {
  // The keys in the order in which a tree of the values would write them.
  std::string text =
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[)";
  for (size_t i = 0; i < d.findings.size(); ++i) {
    if (i > 0) text += ',';
    text += MessageText(DiagnosticOf(world, d, d.findings[i]));
  }
  text += "],\"uri\":" + MessageText(d.uri) + ",\"version\":" + MessageText(d.version) + "}}";
  return text;
}

}  // namespace wdc::lsp
