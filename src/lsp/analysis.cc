// What a source holds as the compiler reads it: the names and tables of the analysis, which
// analyzer.h makes from the compiler's walk.
#include "lsp/analysis.h"

#include <algorithm>

#include "base/keywords.h"

namespace wdc::lsp {

// Answers lookups on a finished or growing Analysis and maps each Context to its display name and
// keyword table. Positions are found by binary search over the lines, names through a hash map of
// indices into `names`. Nothing here changes the analysis.
const char* ContextName(Context context) {
  switch (context) {
    case Context::kTopLevel:
      return "top level";
    case Context::kCommands:
      return "COMMANDS";
    case Context::kTypeface:
      return "TYPEFACE";
    case Context::kFont:
      return "FONT";
    case Context::kTranslates:
      return "TRANSLATES";
    case Context::kWidths:
      return "WIDTHS";
    case Context::kModel:
      return "MODEL";
  }
  return "";
}

const NameUse* Analysis::definitionOf(std::string_view name) const {
  auto it = definitions.find(std::string(name));
  // The map holds an index because `names` may move as it grows; for the same reason the returned
  // pointer lasts only until the next name is added.
  return it == definitions.end() ? nullptr : &names[it->second];
}

size_t Analysis::lineAt(uint64_t offset) const {
  // Finds the first line starting after `offset`; the one before it holds the offset. With starts
  // 0, 10 and 25, offset 12 stops at index 2 and gives 1.
  auto it = std::upper_bound(lines.begin(), lines.end(), offset,
                             [](uint64_t o, const Line& l) { return o < l.text().start; });
  // Also 0 when there are no lines, so check for that before indexing.
  return it == lines.begin() ? 0 : static_cast<size_t>(it - lines.begin() - 1);
}

const KeywordTable& KeywordsOf(Context context) {
  switch (context) {
    case Context::kCommands:
      return kCommandsKeywords;
    case Context::kTypeface:
      return kTypefaceKeywords;
    case Context::kFont:
      return kFontKeywords;
    case Context::kTranslates:
      return kTranslatesKeywords;
    case Context::kWidths:
      return kWidthsKeywords;
    case Context::kModel:
      return kModelKeywords;
    // Takes kTopLevel, and would silently take a new Context without its own case.
    default:
      return kTopLevelKeywords;
  }
}

}  // namespace wdc::lsp
