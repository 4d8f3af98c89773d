// The walk's reading of lines, values and names, and its two passes over the source.
#include "lsp/walker.h"

#include <algorithm>

#include "base/chars.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/symbol_tables.h"

namespace wdc::lsp {

size_t Walker::NumberLength(const char* text, int base, bool sign) {
  size_t n = 0;
  if (sign && (text[0] == '-' || text[0] == '+')) ++n;
  for (;; ++n) {
    unsigned char c = static_cast<unsigned char>(text[n]);
    if (c >= '0' && c <= '9') continue;
    unsigned char f = foldByte(c);
    if (base == 16 && f >= 'A' && f <= 'F') continue;
    break;
  }
  return n;
}

Walker::Walker(std::string_view bytes, Analysis& a) : a_(a) {
  platform_.files[kSourceName].assign(bytes.begin(), bytes.end());
  a_.size = bytes.size();
}

void Walker::Run() {
  FirstPass();
  SecondPass();
  SortLineTokens();
  // Each line's tokens are in order, and lines come in order; this holds unless a token
  // was made for a line other than the current one.
  if (!std::is_sorted(a_.tokens.begin(), a_.tokens.end(), TokenBefore)) {
    std::stable_sort(a_.tokens.begin(), a_.tokens.end(), TokenBefore);
  }
}

// --- reading lines ---

// A line's tail (its comment or ignored bytes) is made before its other tokens.
// A line has a handful of tokens: an insertion sort, stable and without allocation.
void Walker::SortLineTokens() {
  std::vector<Token>& t = a_.tokens;
  for (size_t i = lineTokens_ + 1; i < t.size(); ++i) {
    for (size_t j = i; j > lineTokens_ && TokenBefore(t[j], t[j - 1]); --j) {
      std::swap(t[j], t[j - 1]);
    }
  }
  lineTokens_ = t.size();
}

bool Walker::NextLine() {
  SortLineTokens();
  int n = reader_.nextLine();
  const SourceReader::Spans& s = reader_.spans();
  lineStart_ = s.lineStart;
  if (n == status::kEndOfSource) {
    // An unfinished last line is never read: show it as such.
    if (recording_ && s.lineEnd > s.lineStart) {
      a_.lines.push_back({{s.lineStart, s.lineEnd}, context_});
      Emit(s.lineStart, s.lineEnd, TokenKind::kIgnored);
    }
    return false;
  }
  if (!recording_) return true;
  a_.lines.push_back({{s.lineStart, s.lineEnd}, context_});
  lineNumber_ = static_cast<uint32_t>(a_.lines.size());
  // What follows the text: a comment, or bytes past a zero byte or the line's length.
  uint64_t raw = s.lineEnd - s.lineStart;
  uint64_t stored = std::min<uint64_t>(raw, SourceReader::kLineLength);
  textLength_ = std::strlen(reader_.line());
  if (textLength_ < stored) {
    bool comment = bytes()[s.lineStart + textLength_] == '!';
    Emit(s.lineStart + textLength_, s.lineEnd, comment ? TokenKind::kComment : TokenKind::kIgnored);
  } else if (raw > stored) {
    Emit(s.lineStart + stored, s.lineEnd, TokenKind::kIgnored);
  }
  return true;
}

// The keyword of the statement just split, and what the line holds after the argument.
// `block`: the keyword opens or closes a block.
void Walker::KeywordToken(TokenKind kind, bool block) {
  EmitLine(spans().keywordStart, spans().keywordEnd, kind);
  if (block) MarkBlockKeyword();
  if (kind == TokenKind::kKeyword) {
    a_.keywords.push_back(
        {{At(spans().keywordStart), At(spans().keywordEnd)}, reader_.keyword(), context_});
  }
  const char* line = reader_.line();
  size_t rest = spans().argumentEnd;
  while (rest < textLength_ && isBlank(static_cast<unsigned char>(line[rest]))) ++rest;
  EmitLine(rest, textLength_, TokenKind::kIgnored);
}

// Marks the current line's keyword as one that opens or closes a block.
void Walker::MarkBlockKeyword() {
  uint64_t start = At(spans().keywordStart);
  for (size_t i = a_.tokens.size(); recording_ && i > lineTokens_; --i) {
    if (a_.tokens[i - 1].span.start == start) {
      a_.tokens[i - 1].block = true;
      return;
    }
  }
}

// --- values ---

void Walker::NumberArgument(int base) {
  size_t n = ArgumentLength();
  if (n == 0) return;
  uint16_t value = 0;
  if (parseUnsigned(reader_.argument(), base, &value) != status::kOk) {
    EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kInvalid);
    return;
  }
  size_t digits = NumberLength(reader_.argument(), base, false);
  EmitLine(Src(0), SrcEnd(0, digits), TokenKind::kNumber);
  if (digits < n) EmitLine(Src(digits), SrcEnd(digits, n), TokenKind::kIgnored);
}

// A block name in [start, end) of the argument that refers to a block of kind `expected`.
// A name that the line cannot use (`usable` false) is still a use of that name.
void Walker::NameReference(size_t start, size_t end, Context expected, bool usable) {
  std::string name(reader_.argument() + start, end - start);
  Span span{At(Src(start)), At(SrcEnd(start, end))};
  if (span.end == span.start) return;
  bool valid = usable && a_.definitionOf(name) != nullptr;
  Emit(span.start, span.end, valid ? TokenKind::kBlockName : TokenKind::kInvalid);
  a_.names.push_back({name, span, expected, false, spans().quoted});
}

// --- the first pass: which names define blocks ---

void Walker::FirstPass() {
  recording_ = false;
  reader_.open(kSourceName);
  bool closed = true;
  while (closed && NextLine()) {
    int index = reader_.splitStatement(kTopLevelKeywords);
    Context kind = TopLevelContext(index);
    if (kind == Context::kTopLevel) continue;
    if (kind == Context::kTypeface || kind == Context::kTranslates || kind == Context::kWidths) {
      Define(kind);
    }
    closed = Skim(KeywordsOf(kind));
  }
}

bool Walker::Skim(const KeywordTable& table) {
  while (NextLine()) {
    if (reader_.splitStatement(table) == kCloseIndex) return true;
  }
  return false;
}

void Walker::Define(Context kind) {
  std::string name = reader_.argument();
  // A name too long or given before defines nothing, as in the symbol table.
  if (name.size() > SymbolTable::kNameLength || a_.definitions.count(name) != 0) return;
  size_t n = name.size();
  Span span{At(n ? Src(0) : spans().argumentStart), At(n ? SrcEnd(0, n) : spans().argumentStart)};
  a_.definitions.emplace(name, a_.names.size());
  a_.names.push_back({name, span, kind, true, spans().quoted});
}

Context Walker::TopLevelContext(int index) {
  switch (index) {
    case 1:
      return Context::kCommands;
    case 2:
      return Context::kTypeface;
    case 3:
      return Context::kTranslates;
    case 4:
      return Context::kWidths;
    case 5:
      return Context::kModel;
    default:
      return Context::kTopLevel;
  }
}

// --- the second pass: every line in the block that reads it ---

void Walker::SecondPass() {
  recording_ = true;
  reader_.open(kSourceName);
  while (NextLine()) {
    int index = reader_.splitStatement(kTopLevelKeywords);
    if (index == 0) continue;
    if (index == status::kNotFound) {
      KeywordToken(TokenKind::kInvalid);
      IgnoreArgument();
      continue;
    }
    Context kind = TopLevelContext(index);
    KeywordToken(TokenKind::kKeyword, true);
    Block block;
    block.kind = kind;
    block.keyword = {At(spans().keywordStart), At(spans().keywordEnd)};
    block.nameSpan = block.keyword;
    block.firstLine = lineNumber_;
    if (kind == Context::kCommands || kind == Context::kModel) {
      IgnoreArgument();
    } else {
      DeclarationToken(block);
    }
    context_ = kind;
    switch (kind) {
      case Context::kCommands:
        CommandsBlock(block);
        break;
      case Context::kTypeface:
        TypefaceBlock(block);
        break;
      case Context::kModel:
        ModelBlock(block);
        break;
      default:
        PairsBlock(block);
        break;
    }
    context_ = Context::kTopLevel;
    a_.blocks.push_back(std::move(block));
  }
}

void Walker::DeclarationToken(Block& block) {
  size_t n = ArgumentLength();
  if (n == 0) return;
  block.name = reader_.argument();
  Span span{At(Src(0)), At(SrcEnd(0, n))};
  block.nameSpan = span;
  const NameUse* d = a_.definitionOf(block.name);
  bool defines = d != nullptr && d->span.start == span.start;
  Emit(span.start, span.end, defines ? TokenKind::kBlockName : TokenKind::kInvalid, defines);
  // A block that repeats a name defines nothing, but still names it: a rename changes it too,
  // so that it stays a repetition.
  if (!defines) a_.names.push_back({block.name, span, block.kind, false, spans().quoted});
}

// Ends `block` at the current line.
void Walker::Close(Block& block, bool closed) {
  block.lastLine = static_cast<uint32_t>(a_.lines.size());
  block.closed = closed;
}

// The shared loop of keyword blocks: the next statement the block acts on, or kClosed or
// kEnded.
int Walker::NextStatement(const KeywordTable& table, KeywordSet& given, int repeatable) {
  while (NextLine()) {
    int index = reader_.splitStatement(table);
    if (index == kCloseIndex) {
      KeywordToken(TokenKind::kKeyword, true);
      return kClosed;
    }
    if (index == 0) continue;
    if (index == status::kNotFound || (given.has(index) && index != repeatable)) {
      KeywordToken(TokenKind::kInvalid);
      IgnoreArgument();
      continue;
    }
    given.add(index);
    KeywordToken(TokenKind::kKeyword);
    return index;
  }
  return kEnded;
}

}  // namespace wdc::lsp
