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
  const std::vector<Token>& tokens = d.analysis.tokens;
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

// The JSON text of numbers [first, last): its length, then the text itself.
size_t ArrayLength(const uint32_t* first, const uint32_t* last) {
  size_t length = 2 + (last > first ? static_cast<size_t>(last - first) - 1 : 0);
  for (const uint32_t* n = first; n != last; ++n) length += Digits(*n);
  return length;
}
void AppendArray(std::string* out, const uint32_t* first, const uint32_t* last) {
  out->push_back('[');
  char digits[10];
  for (const uint32_t* n = first; n != last; ++n) {
    if (n != first) out->push_back(',');
    auto end = std::to_chars(digits, digits + sizeof digits, *n).ptr;
    out->append(digits, end);
  }
  out->push_back(']');
}

// Room for the keys and numbers around the arrays of a result, and what the caller closes
// the message with: the text is reserved once, and never copied as it grows.
constexpr size_t kRoom = 128;

void AppendFull(std::string* out, const std::string* resultId, const std::vector<uint32_t>& data) {
  const uint32_t* first = data.data();
  const uint32_t* last = first + data.size();
  out->reserve(out->size() + ArrayLength(first, last) + kRoom);
  out->append("{");
  if (resultId != nullptr) out->append("\"resultId\":\"").append(*resultId).append("\",");
  out->append("\"data\":");
  AppendArray(out, first, last);
  out->push_back('}');
}

}  // namespace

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

void SemanticTokens::Full(World& world, const json& params, std::string* out) {
  Document& d = world.DocumentOf(params);
  const Sent& sent = Keep(d.uri, Encode(d, {0, d.bytes.size()}));
  AppendFull(out, &sent.resultId, sent.data);
}

void SemanticTokens::Range(World& world, const json& params, std::string* out) {
  Document& d = world.DocumentOf(params);
  const json& range = params.at("range");
  uint64_t start = d.index.ToOffset(PositionParam(range.at("start")));
  uint64_t end = d.index.ToOffset(PositionParam(range.at("end")));
  if (end < start) std::swap(start, end);
  AppendFull(out, nullptr, Encode(d, {start, end}));
}

void SemanticTokens::Delta(World& world, const json& params, std::string* out) {
  Document& d = world.DocumentOf(params);
  const json& previousId = params.at("previousResultId");
  auto before = sent_.find(d.uri);
  std::vector<uint32_t> data = Encode(d, {0, d.bytes.size()});
  if (before == sent_.end() || !previousId.is_string() ||
      previousId.get_ref<const std::string&>() != before->second.resultId) {
    // Tokens the server no longer has, or never sent: the client gets them all again.
    const Sent& sent = Keep(d.uri, std::move(data));
    return AppendFull(out, &sent.resultId, sent.data);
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
  const uint32_t* first = sent.data.data() + prefix;
  const uint32_t* last = sent.data.data() + sent.data.size() - suffix;
  out->reserve(out->size() + ArrayLength(first, last) + kRoom);
  out->append("{\"resultId\":\"").append(sent.resultId).append("\",\"edits\":[");
  if (deleted > 0 || first != last) {
    out->append("{\"start\":")
        .append(std::to_string(prefix))
        .append(",\"deleteCount\":")
        .append(std::to_string(deleted))
        .append(",\"data\":");
    AppendArray(out, first, last);
    out->push_back('}');
  }
  out->append("]}");
}

}  // namespace wdc::lsp
