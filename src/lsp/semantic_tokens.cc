// textDocument/semanticTokens/full: what the compiler reads in each part of a line.
#include "lsp/handlers.h"

namespace wdc::lsp {
namespace {

// Token types in the order of the legend; the names an editor's theme knows where one fits.
int TypeOf(TokenKind kind) {
  switch (kind) {
    case TokenKind::kKeyword:
      return 0;
    case TokenKind::kBlockName:
      return 1;
    case TokenKind::kTypefaceClass:
      return 2;
    case TokenKind::kString:
      return 3;
    case TokenKind::kNumber:
      return 4;
    case TokenKind::kEscape:
      return 5;
    case TokenKind::kOperator:
      return 6;
    case TokenKind::kComment:
      return 7;
    case TokenKind::kIgnored:
      return 8;
    case TokenKind::kInvalid:
      return 9;
  }
  return 8;
}

}  // namespace

json SemanticTokensLegend() {
  return {{"tokenTypes",
           {"keyword", "class", "enumMember", "string", "number", "regexp", "operator", "comment",
            "ignored", "invalid"}},
          {"tokenModifiers", {"declaration", "block"}}};
}

json SemanticTokensFull(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  std::vector<uint32_t> data;
  data.reserve(d.analysis.tokens.size() * 5);
  Position last;
  for (const Token& t : d.analysis.tokens) {
    Position p = d.index.ToPosition(t.span.start);
    uint32_t length = d.index.Units(t.span.start, t.span.end);
    if (length == 0) continue;
    data.push_back(p.line - last.line);
    data.push_back(p.line == last.line ? p.character - last.character : p.character);
    data.push_back(length);
    data.push_back(static_cast<uint32_t>(TypeOf(t.kind)));
    data.push_back((t.declaration ? 1u : 0u) | (t.block ? 2u : 0u));
    last = p;
  }
  return {{"data", data}};
}

}  // namespace wdc::lsp
