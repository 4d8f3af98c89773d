// textDocument/completion: the keywords of the current block, and block names where one is due.
#include <algorithm>

#include "base/chars.h"
#include "compile/block_compilers.h"
#include "lsp/handlers.h"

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

}  // namespace

json Completion(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  uint64_t offset = world.OffsetOf(d, params);
  const Analysis& a = d.analysis;
  json items = json::array();

  Context context = Context::kTopLevel;
  uint64_t lineStart = 0;
  if (!a.lines.empty()) {
    const Line& line = a.lines[a.lineAt(offset)];
    context = line.context;
    lineStart = line.text.start;
    if (offset > line.text.end) {
      // Between the reader's lines (a line end the editor counts twice) or past the last:
      // a new line of the same block, unless the source's last block is closed there.
      lineStart = offset;
      bool last = &line == &a.lines.back();
      if (last && !a.blocks.empty() && a.blocks.back().closed) context = Context::kTopLevel;
    }
  }
  // Before the cursor: blanks, then at most one word, means a keyword is being written.
  uint64_t p = lineStart;
  while (p < offset && isBlank(static_cast<unsigned char>(d.bytes[p]))) ++p;
  uint64_t word = p;
  while (p < offset && !isBlank(static_cast<unsigned char>(d.bytes[p]))) ++p;
  if (p == offset) {
    const KeywordTable& table = KeywordsOf(context);
    for (int i = 1; table.words[i][0] != 0; ++i) {
      items.push_back({{"label", table.words[i]}, {"kind", kKeywordItem}});
    }
    return items;
  }

  std::string keyword = d.bytes.substr(word, p - word);
  for (char& c : keyword) c = static_cast<char>(foldByte(static_cast<unsigned char>(c)));
  if (context == Context::kTypeface && keyword == "TYPE") {
    for (int i = 0; kTypefaceClassList.words[i][0] != 0; ++i) {
      items.push_back({{"label", kTypefaceClassList.words[i]}, {"kind", kEnumMemberItem}});
    }
    return items;
  }
  Context wanted = NamesFor(context, keyword);
  if (wanted == Context::kTopLevel) return items;
  for (const NameUse& n : a.names) {
    if (n.definition && n.expected == wanted) {
      items.push_back({{"label", world.EditorText(n.name)},
                       {"kind", kClassItem},
                       {"detail", std::string(ContextName(wanted)) + " block"}});
    }
  }
  return items;
}

}  // namespace wdc::lsp
