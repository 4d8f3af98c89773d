// textDocument/codeAction: the mend of each warning in the range, as a quick fix whose edit
// is the mend's own, made from the findings the document's diagnostics show.
#include <set>

#include "lint/fixes.h"
#include "lsp/handlers.h"

namespace wdc::lsp {
namespace {

// Whether the client asks for quick fixes: it names no kinds, or one that holds them.
bool WantsQuickFixes(const json& context) {
  auto only = context.find("only");
  if (only == context.end() || !only->is_array()) return true;
  for (const json& kind : *only) {
    if (!kind.is_string()) continue;
    const std::string& k = kind.get_ref<const std::string&>();
    if (k == "quickfix" || k.rfind("quickfix.", 0) == 0) return true;
  }
  return false;
}

}  // namespace

json CodeActions(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  json actions = json::array();
  auto context = params.find("context");
  if (context != params.end() && context->is_object() && !WantsQuickFixes(*context)) {
    return actions;
  }
  // A warning is in the range when it shares a line with it, so that a cursor anywhere on the
  // line finds the line's mends.
  const json& range = params.at("range");
  uint32_t from = PositionParam(range.at("start")).line;
  uint32_t to = PositionParam(range.at("end")).line;
  // As `wdr lint --fix`: no mend on a line that an error holds back.
  std::set<uint32_t> errorLines = lint::LinesHeldByErrors(d.findings);
  for (const lint::Finding& f : d.findings) {
    if (f.severity != lint::Severity::kWarning || f.fixes.empty()) continue;
    if (errorLines.count(f.where.line) != 0) continue;
    Span at = FindingSpan(d, f.where);
    if (d.index.ToPosition(at.start).line > to || from > d.index.ToPosition(at.end).line) {
      continue;
    }
    json edits = json::array();
    bool spelt = true;
    for (const lint::Fix& fix : f.fixes) {
      // A mend over a character the code page lacks would write it back as "?".
      if (fix.end > d.bytes.size() || d.LostIn({fix.start, fix.end}) != nullptr) spelt = false;
      if (!spelt) break;
      edits.push_back({{"range", world.RangeOf(d, {fix.start, fix.end})},
                       {"newText", world.EditorText(fix.text)}});
    }
    if (!spelt) continue;
    actions.push_back({{"title", "Fix: " + world.EditorText(f.text)},
                       {"kind", "quickfix"},
                       {"isPreferred", true},
                       {"diagnostics", json::array({DiagnosticOf(world, d, f)})},
                       {"edit", {{"changes", {{d.uri, edits}}}}}});
  }
  return actions;
}

}  // namespace wdc::lsp
