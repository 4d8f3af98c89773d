// Following the compiler's walk: its lines, blocks, names and pairs, as the analysis keeps
// them, each event read against the reader's state at that moment.
#include "lsp/analyzer.h"

#include <algorithm>

#include "base/keywords.h"
#include "base/messages.h"
#include "base/status.h"
#include "walk/watch.h"

namespace wdc::lsp {

Context Analyzer::ContextOf(BlockKind kind) {
  switch (kind) {
    case BlockKind::kCommands:
      return Context::kCommands;
    case BlockKind::kTypeface:
      return Context::kTypeface;
    case BlockKind::kTranslates:
      return Context::kTranslates;
    case BlockKind::kWidths:
      return Context::kWidths;
    case BlockKind::kModel:
      return Context::kModel;
    case BlockKind::kFont:
      return Context::kFont;
    case BlockKind::kTopLevel:
      break;
  }
  return Context::kTopLevel;
}

void Analyzer::Finish() {
  SortLineTokens();
  // Each line's tokens are in order, and lines come in order; this holds unless a token
  // was made for a line other than the current one.
  if (outOfOrder_) a_.tokens.SortByStart();
  // Vectors grown by doubling may keep as much again of slack; the analysis lives as long as
  // the document. The other tables are kept in chunks, without such slack.
  Fit(a_.lines);
}

void Analyzer::Reserve(const Analysis& like) {
  // An edit changes a few entries of each table: a sixty-fourth more is room for most of them.
  auto room = [](size_t n) { return n + n / 64 + 16; };
  a_.lines.reserve(room(like.lines.size()));
}

// A line's tail (its comment or ignored bytes) is made before its other tokens.
// A line has a handful of tokens: an insertion sort, stable and without allocation.
void Analyzer::SortLineTokens() {
  TokenTable& t = a_.tokens;
  for (size_t i = lineTokens_ + 1; i < t.size(); ++i) {
    for (size_t j = i; j > lineTokens_ && TokenBefore(t[j], t[j - 1]); --j) t.Swap(j, j - 1);
  }
  NoteOrderAt(lineTokens_);
  lineTokens_ = t.size();
}

void Analyzer::NoteOrderAt(size_t first) {
  const TokenTable& t = a_.tokens;
  if (first > 0 && first < t.size() && TokenBefore(t[first], t[first - 1])) outOfOrder_ = true;
}

void Analyzer::lineRead(int status) {
  if (!recording_) return;
  SortLineTokens();
  closedHere_ = followedHere_ = false;
  lent_ = false;
  const SourceReader::Spans& s = spans();
  lineStart_ = s.lineStart;
  if (status == status::kEndOfSource) {
    // An unfinished last line is never read: show it as such.
    if (s.lineEnd > s.lineStart) {
      a_.lines.push_back({TokenSpan::Of(s.lineStart, s.lineEnd), Current()});
      Emit(s.lineStart, s.lineEnd, TokenKind::kIgnored);
    }
    return;
  }
  a_.lines.push_back({TokenSpan::Of(s.lineStart, s.lineEnd), Current()});
  lineNumber_ = static_cast<uint32_t>(a_.lines.size());
  if (s.lineStart < lendUntil_ && depth_ > 0) {
    // The lines of a lent block come one after the other: the first copies them all.
    lent_ = true;
    if (!lentLines_) LendLines(s.lineStart, lendUntil_);
    lentLines_ = true;
    lineTokens_ = a_.tokens.size();
    return;
  }
  // What follows the text: a comment, or bytes past a zero byte or the line's length.
  uint64_t raw = s.lineEnd - s.lineStart;
  uint64_t stored = std::min<uint64_t>(raw, SourceReader::kLineLength);
  textLength_ = std::strlen(reader_->lineText());
  if (textLength_ < stored) {
    bool comment = bytes_[s.lineStart + textLength_] == '!';
    Emit(s.lineStart + textLength_, s.lineEnd, comment ? TokenKind::kComment : TokenKind::kIgnored);
  } else if (raw > stored) {
    Emit(s.lineStart + stored, s.lineEnd, TokenKind::kIgnored);
  }
}

void Analyzer::blockStarted(BlockKind kind) {
  if (!recording_) return;
  Span keyword{At(spans().keywordStart), At(spans().keywordEnd)};
  if (kind == BlockKind::kFont) {
    // The FONT line's keyword was painted as the statement that opens it.
    font_ = Block{};
    font_.kind = Context::kFont;
    font_.keyword = font_.nameSpan = keyword;
    font_.firstLine = lineNumber_;
    depth_ = 2;
    return;
  }
  KeywordToken(TokenKind::kKeyword, true);
  open_ = Block{};
  open_.kind = ContextOf(kind);
  open_.keyword = open_.nameSpan = keyword;
  open_.firstLine = lineNumber_;
  statementBlock_ = BlockKind::kTopLevel;
  depth_ = 1;
  LendBlock();
}

void Analyzer::DeclarationToken(Block& block) {
  size_t n = ArgumentLength();
  if (n == 0) return;
  block.name = reader_->argument();
  Span span{At(Src(0)), At(SrcEnd(0, n))};
  block.nameSpan = span;
  const NameUse* d = a_.definitionOf(block.name);
  bool defines = d != nullptr && d->span.start == span.start;
  Emit(span.start, span.end, defines ? TokenKind::kBlockName : TokenKind::kInvalid, defines);
  // A block that repeats a name defines nothing, but still names it: a rename changes it too,
  // so that it stays a repetition.
  if (!defines) a_.names.push_back({block.name, span, block.kind, false, spans().quoted});
}

// Ends `block` at the current line: closed when the line closed a block of its `kind`.
void Analyzer::Close(Block& block, BlockKind kind) {
  block.lastLine = static_cast<uint32_t>(a_.lines.size());
  block.closed = closedHere_ && closedKind_ == kind;
}

void Analyzer::blockEnded(BlockKind kind) {
  if (!recording_) return;
  if (kind == BlockKind::kFont) {
    Close(font_, kind);
    if (followedHere_) {
      // The next FONT line opens the next block: this one ends on the line before.
      font_.closed = true;
      font_.lastLine -= 1;
      followedHere_ = false;
    }
    open_.fonts.push_back(std::move(font_));
    depth_ = 1;
    return;
  }
  Close(open_, kind);
  a_.blocks.push_back(std::move(open_));
  depth_ = 0;
}

void Analyzer::statementRead(BlockKind block, int index, StatementUse use) {
  switch (use) {
    case StatementUse::kClosing:
      closedHere_ = true;
      closedKind_ = block;
      if (!lent_) KeywordToken(TokenKind::kKeyword, true);
      return;
    case StatementUse::kUnknown:
    case StatementUse::kRepeated:
      if (lent_) return;
      KeywordToken(TokenKind::kInvalid);
      IgnoreArgument();
      return;
    case StatementUse::kTaken:
      break;
  }
  // A line of a table is painted by its pairs.
  if (block == BlockKind::kWidths || block == BlockKind::kTranslates) return;
  statementBlock_ = block;
  statementIndex_ = index;
  bool font = (block == BlockKind::kTypeface && index == typeface_keyword::kTfFont) ||
              (block == BlockKind::kFont && index == font_keyword::kFFont);
  if (!lent_) KeywordToken(TokenKind::kKeyword, font);
  if (font && block == BlockKind::kFont) followedHere_ = true;
}

void Analyzer::argumentRead(ArgumentUse use) {
  if (!recording_ || lent_) return;
  switch (use) {
    case ArgumentUse::kIgnored:
      return IgnoreArgument();
    case ArgumentUse::kText:
      return PlainString();
    case ArgumentUse::kCommand:
      return CommandArgument();
    case ArgumentUse::kNumber:
      return NumberArgument(10);
    case ArgumentUse::kHex:
      return NumberArgument(16);
    case ArgumentUse::kName:
      break;
  }
  // Names of blocks are painted where the walk looks them up; a class name is looked up
  // in the list of classes, which tells no one.
  if (statementBlock_ == BlockKind::kTopLevel) {
    DeclarationToken(open_);
  } else if (statementBlock_ == BlockKind::kTypeface &&
             statementIndex_ == typeface_keyword::kTfType) {
    int number = kTypefaceClassList.find(reader_->argument());
    bool known = number != status::kNotFound;
    EmitLine(spans().argumentStart, spans().argumentEnd,
             known ? TokenKind::kTypefaceClass : TokenKind::kInvalid);
    if (known) {
      a_.classes.push_back(
          {{At(spans().argumentStart), At(spans().argumentEnd)}, reader_->argument(), number});
    }
  }
}

void Analyzer::symbolDefined(BlockKind kind, const char* name, bool entered) {
  if (!entered) return;
  size_t n = std::strlen(name);
  size_t start = n ? Src(0) : spans().argumentStart;
  size_t end = n ? SrcEnd(0, n) : spans().argumentStart;
  // The first pass keeps no line start of its own: the reader's places the name.
  Span span{spans().lineStart + start, spans().lineStart + end};
  a_.definitions.emplace(name, a_.names.size());
  a_.names.push_back({name, span, ContextOf(kind), true, spans().quoted});
}

void Analyzer::blockLookedUp(BlockKind wanted, const char*, size_t from, size_t to,
                             int32_t record) {
  if (!recording_ || lent_) return;
  NameReference(from, to, ContextOf(wanted), record >= 0);
  // A typeface list is cut at its commas.
  if (wanted == BlockKind::kTypeface && reader_->argument()[to] == ',') {
    EmitLine(Src(to), Src(to) + 1, TokenKind::kOperator);
  }
}

void Analyzer::receive(const Diagnostic& diagnostic) {
  if (!recording_ || lent_) return;
  switch (diagnostic.message.id) {
    case msg::MessageId::kIllegalCommand:
      // Blocks tell of their own unknown statements; the top level has only this report.
      if (depth_ != 0) return;
      KeywordToken(TokenKind::kInvalid);
      IgnoreArgument();
      break;
    case msg::MessageId::kNeedWidthTable:
      // A number where a proportional typeface wants a width table's name.
      EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kInvalid);
      break;
    case msg::MessageId::kNeedNumericWidth:
      // A name where a monospaced typeface wants a number: still a use of that name.
      NameReference(0, ArgumentLength(), Context::kWidths, false);
      break;
    case msg::MessageId::kMissingDelimiter:
      // A pair without its colon: the rest of the line, and the block, end here.
      EmitLine(spans().itemStart, textLength_, TokenKind::kInvalid);
      break;
    default:
      break;
  }
}

Analysis Analyze(std::string_view bytes) {
  Analysis a;
  Analyzer analyzer(bytes, a);
  WatchCompilation(bytes, analyzer, analyzer);
  analyzer.Finish();
  return a;
}

}  // namespace wdc::lsp
