// What a source holds as the compiler reads it: the names and tables of the analysis, which
// analyzer.h makes from the compiler's walk.
#include "lsp/analysis.h"

#include <algorithm>

#include "base/keywords.h"

namespace wdc::lsp {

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

void TokenTable::Append(const TokenTable& from, size_t first, size_t last, uint64_t moved) {
  size_t at = p_.size();
  p_.insert(p_.end(), from.p_.begin() + static_cast<std::ptrdiff_t>(first),
            from.p_.begin() + static_cast<std::ptrdiff_t>(last));
  if (moved == 0) return;
  auto by = static_cast<uint32_t>(moved);
  for (size_t i = at; i < p_.size(); ++i) {
    Packed& p = p_[i];
    p.start += by;
    p.bits = (p.bits & ~kEnd) | ((p.bits + by) & kEnd);
  }
}

void TokenTable::SortByStart() {
  auto before = [](const Packed& x, const Packed& y) { return x.start < y.start; };
  if (!std::is_sorted(p_.begin(), p_.end(), before)) std::stable_sort(p_.begin(), p_.end(), before);
}

const NameUse* Analysis::definitionOf(std::string_view name) const {
  auto it = definitions.find(std::string(name));
  return it == definitions.end() ? nullptr : &names[it->second];
}

size_t Analysis::lineAt(uint64_t offset) const {
  auto it = std::upper_bound(lines.begin(), lines.end(), offset,
                             [](uint64_t o, const Line& l) { return o < l.text.start; });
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
    default:
      return kTopLevelKeywords;
  }
}

}  // namespace wdc::lsp
