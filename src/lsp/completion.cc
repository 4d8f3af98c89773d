// textDocument/completion: the keywords the current block may still take, and block names
// where one is due.
#include <algorithm>
#include <set>
#include <string>

#include "base/chars.h"
#include "compile/block_compilers.h"
#include "lsp/handlers.h"
#include "lsp/reference.h"

namespace wdc::lsp {
namespace {

constexpr int kKeywordItem = 14;
constexpr int kClassItem = 7;
constexpr int kEnumMemberItem = 20;

// The kind of block whose names the argument of `keyword` takes.
Context NamesFor(Context context, std::string_view keyword) {
  if (context == Context::kFont && keyword.starts_with("WIDTH") && keyword != "WIDTH_SCALE") {
    return Context::kWidths;
  }
  if (context == Context::kTypeface && keyword == "TRANSLATE") return Context::kTranslates;
  if (context == Context::kModel && keyword == "TYPEFACE") return Context::kTypeface;
  return Context::kTopLevel;
}

// Whether a block of `context` takes `keyword` more than once.
bool Repeats(Context context, std::string_view keyword) {
  if (context == Context::kCommands) return true;
  if (context == Context::kModel) return keyword == "NAME";
  if (context == Context::kTypeface) return keyword == "FONT";
  return context != Context::kFont;
}

// The block of `context` that reads line `n` (1-based), or nullptr.
const Block* BlockAt(const Analysis& a, Context context, uint32_t n) {
  auto holds = [n](const Block& b) { return b.firstLine <= n && (n <= b.lastLine || !b.closed); };
  for (const Block& b : a.blocks) {
    if (!holds(b)) continue;
    if (context != Context::kFont) return b.kind == context ? &b : nullptr;
    for (const Block& font : b.fonts) {
      if (holds(font)) return &font;
    }
  }
  return nullptr;
}

// The keywords that the block around line `n` gives on its other lines and may not repeat.
std::set<std::string> Given(const Analysis& a, Context context, uint32_t n) {
  std::set<std::string> given;
  if (context == Context::kCommands || context == Context::kTopLevel) return given;
  const Block* b = BlockAt(a, context, n);
  if (b == nullptr || a.lines.empty()) return given;
  Span lines{a.lines[b->firstLine - 1].text().start,
             a.lines[std::min<size_t>(b->lastLine, a.lines.size()) - 1].text().end};
  Span current = a.lines[std::min<size_t>(n, a.lines.size()) - 1].text();
  for (const Keyword& k : a.keywords) {
    if (k.context != context || !lines.touches(k.span.start)) continue;
    if (n <= a.lines.size() && current.touches(k.span.start)) continue;
    if (!Repeats(context, k.word)) given.insert(k.word);
  }
  return given;
}

json Documentation(const std::string& markdown) {
  return {{"kind", "markdown"}, {"value", markdown}};
}

}  // namespace

json Completion(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  uint64_t offset = world.OffsetOf(d, params);
  const Analysis& a = d.analysis;
  json items = json::array();

  Context context = Context::kTopLevel;
  uint64_t lineStart = 0;
  uint32_t lineNumber = 1;
  if (!a.lines.empty()) {
    const Line& line = a.lines[a.lineAt(offset)];
    lineNumber = static_cast<uint32_t>(a.lineAt(offset) + 1);
    context = line.context();
    lineStart = line.text().start;
    if (offset > line.text().end) {
      // Between the reader's lines (a line end the editor counts twice) or past the last:
      // a new line of the same block, unless the source's last block is closed there.
      lineStart = offset;
      bool last = &line == &a.lines.back();
      if (last && !a.blocks.empty() && a.blocks.back().closed) context = Context::kTopLevel;
      if (last) ++lineNumber;
    }
  }
  // Before the cursor: blanks, then at most one word, means a keyword is being written.
  uint64_t p = lineStart;
  while (p < offset && isBlank(static_cast<unsigned char>(d.bytes[p]))) ++p;
  uint64_t word = p;
  while (p < offset && !isBlank(static_cast<unsigned char>(d.bytes[p]))) ++p;
  if (p == offset) {
    const KeywordTable& table = KeywordsOf(context);
    std::set<std::string> given = Given(a, context, lineNumber);
    std::string detail = std::string(ContextName(context)) + " keyword";
    for (int i = 1; table.words[i][0] != 0; ++i) {
      if (given.count(table.words[i]) != 0) continue;
      json item = {{"label", table.words[i]}, {"kind", kKeywordItem}, {"detail", detail}};
      std::string entry = KeywordEntry(table.words[i], context);
      if (!entry.empty()) item["documentation"] = Documentation(entry);
      items.push_back(item);
    }
    return items;
  }

  std::string keyword = d.bytes.substr(word, p - word);
  for (char& c : keyword) c = static_cast<char>(foldByte(static_cast<unsigned char>(c)));
  if (context == Context::kTypeface && keyword == "TYPE") {
    for (int i = 0; kTypefaceClassList.words[i][0] != 0; ++i) {
      items.push_back({{"label", kTypefaceClassList.words[i]},
                       {"kind", kEnumMemberItem},
                       {"detail", "typeface class " + std::to_string(i)}});
    }
    return items;
  }
  Context wanted = NamesFor(context, keyword);
  if (wanted == Context::kTopLevel) return items;
  for (const NameUse& n : a.names) {
    if (n.definition && n.expected == wanted) {
      items.push_back(
          {{"label", world.EditorText(n.name)},
           {"kind", kClassItem},
           {"detail", std::string(ContextName(wanted)) + " block"},
           {"documentation",
            Documentation("Defined on line " +
                          std::to_string(d.index.ToPosition(n.span.start).line + 1) + ".")}});
    }
  }
  return items;
}

}  // namespace wdc::lsp
