// textDocument/semanticTokens: what the compiler reads in each part of a line. A large source
// has millions of these numbers, so they go from the tokens to a packed array and from there
// straight into the text of the answer.
#include "lsp/semantic_tokens.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace wdc::lsp {
namespace {

// Token types in the order of the legend; the names an editor's theme knows where one fits.
uint32_t TypeOf(TokenKind kind) {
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

// The tokens that overlap `wanted`, five numbers each, every position counted from the token
// before (the first from the start of the document).
std::vector<uint32_t> Encode(const Document& d, Span wanted) {
  const TokenTable& tokens = d.analysis.tokens;
  // Tokens lie in order and never overlap, so their ends rise too.
  auto first = std::partition_point(tokens.begin(), tokens.end(),
                                    [&](const Token& t) { return t.span.end <= wanted.start; });
  auto last = std::partition_point(first, tokens.end(),
                                   [&](const Token& t) { return t.span.start < wanted.end; });
  std::vector<uint32_t> data;
  data.reserve(static_cast<size_t>(last - first) * 5);
  Position previous;
  for (auto t = first; t != last; ++t) {
    uint32_t length = d.index.Units(t->span.start, t->span.end);
    if (length == 0) continue;
    Position p = d.index.ToPosition(t->span.start);
    data.push_back(p.line - previous.line);
    data.push_back(p.line == previous.line ? p.character - previous.character : p.character);
    data.push_back(length);
    data.push_back(TypeOf(t->kind));
    data.push_back((t->declaration ? 1u : 0u) | (t->block ? 2u : 0u));
    previous = p;
  }
  return data;
}

size_t Digits(uint32_t n) {
  size_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

}  // namespace

size_t TokensText::size() const {
  size_t length = before.size() + after.size() + 2;
  if (last > first) length += static_cast<size_t>(last - first) - 1;
  for (const uint32_t* n = first; n != last; ++n) length += Digits(*n);
  return length;
}

void TokensText::WriteTo(std::ostream& out) const {
  out << before << '[';
  // Written a piece at a time: the text of all the numbers is never held at once.
  char piece[4096];
  char* at = piece;
  for (const uint32_t* n = first; n != last; ++n) {
    if (piece + sizeof piece - at < 12) {
      out.write(piece, at - piece);
      at = piece;
    }
    if (n != first) *at++ = ',';
    at = std::to_chars(at, piece + sizeof piece, *n).ptr;
  }
  out.write(piece, at - piece);
  out << ']' << after;
}

json SemanticTokensLegend() {
  return {{"tokenTypes",
           {"keyword", "class", "enumMember", "string", "number", "regexp", "operator", "comment",
            "ignored", "invalid"}},
          {"tokenModifiers", {"declaration", "block"}}};
}

const SemanticTokens::Sent& SemanticTokens::Keep(const std::string& uri,
                                                 std::vector<uint32_t> data) {
  Sent& sent = sent_[uri];
  if (sent.resultId.empty() || sent.data != data) {
    sent.resultId = std::to_string(++serial_);
    sent.data = std::move(data);
  }
  return sent;
}

TokensText SemanticTokens::Whole(const Sent& sent) {
  TokensText text;
  text.before = "{\"resultId\":\"" + sent.resultId + "\",\"data\":";
  text.first = sent.data.data();
  text.last = text.first + sent.data.size();
  text.after = "}";
  return text;
}

TokensText SemanticTokens::Full(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  return Whole(Keep(d.uri, Encode(d, {0, d.bytes.size()})));
}

TokensText SemanticTokens::Range(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  const json& range = params.at("range");
  uint64_t start = d.index.ToOffset(PositionParam(range.at("start")));
  uint64_t end = d.index.ToOffset(PositionParam(range.at("end")));
  if (end < start) std::swap(start, end);
  TokensText text;
  text.own = Encode(d, {start, end});
  text.before = "{\"data\":";
  text.first = text.own.data();
  text.last = text.first + text.own.size();
  text.after = "}";
  return text;
}

TokensText SemanticTokens::Delta(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  const json& previousId = params.at("previousResultId");
  auto before = sent_.find(d.uri);
  std::vector<uint32_t> data = Encode(d, {0, d.bytes.size()});
  if (before == sent_.end() || !previousId.is_string() ||
      previousId.get_ref<const std::string&>() != before->second.resultId) {
    // Tokens the server no longer has, or never sent: the client gets them all again.
    return Whole(Keep(d.uri, std::move(data)));
  }
  // One edit: what lies between the longest common start and end of the two arrays.
  const std::vector<uint32_t>& old = before->second.data;
  size_t prefix = 0;
  size_t most = std::min(old.size(), data.size());
  while (prefix < most && old[prefix] == data[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < most - prefix && old[old.size() - 1 - suffix] == data[data.size() - 1 - suffix]) {
    ++suffix;
  }
  size_t deleted = old.size() - prefix - suffix;
  const Sent& sent = Keep(d.uri, std::move(data));
  TokensText text;
  text.before = "{\"resultId\":\"" + sent.resultId + "\",\"edits\":[";
  text.after = "]}";
  if (deleted == 0 && prefix + suffix == sent.data.size()) {
    // Nothing changed: the array written is the empty list of edits.
    text.before.pop_back();
    text.after = "}";
    return text;
  }
  text.before += "{\"start\":" + std::to_string(prefix) +
                 ",\"deleteCount\":" + std::to_string(deleted) + ",\"data\":";
  text.first = sent.data.data() + prefix;
  text.last = sent.data.data() + sent.data.size() - suffix;
  text.after = "}]}";
  return text;
}

}  // namespace wdc::lsp
