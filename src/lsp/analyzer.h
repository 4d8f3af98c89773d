// The analysis as the compiler's walk over a source reports it: the lines, blocks and names
// of its events, and each line's bytes painted as tokens from the reader's state at each
// event. analyzer.cc follows the walk; paint.cc paints the values of statements and pairs.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "base/diagnostics.h"
#include "lsp/analysis.h"
#include "source/source_reader.h"
#include "source/walk_observer.h"

namespace wdc::lsp {

// Watches one compilation of `bytes` and fills `a` with what it read.
class Analyzer final : public WalkObserver, public DiagnosticSink {
 public:
  Analyzer(std::string_view bytes, Analysis& a) : bytes_(bytes), a_(a) { a_.size = bytes.size(); }
  // Makes room in the tables for as many entries as `like` has, and some more: the reading
  // of an edited source, like its last one, then grows no table by copying it.
  void Reserve(const Analysis& like);
  // Lends this reading the painting of `earlier`, the reading of `earlierBytes`: a block that
  // an edit left alone, with its lines and their line ends, takes the tokens, names and
  // tables of its lines from it, as long as the first pass defines the same names in the
  // same places. Call before the walk.
  void Reuse(const Analysis& earlier, std::string_view earlierBytes);
  // Whether the source must be read again without lending, once the walk is over: when lines
  // were lent and the walk stopped half way (`whole` false), or its blocks differ from the
  // earlier ones (an edit moved a block's end, say).
  bool NeedsRereading(bool whole) const;
  // Puts the last line's tokens in order once the walk is over.
  void Finish();

  void walkStarted(const SourceReader& reader) override { reader_ = &reader; }
  void passStarted(int pass) override {
    recording_ = pass == 2;
    if (recording_) lending_ = SameDefinitions();
  }
  void lineRead(int status) override;
  void blockStarted(BlockKind kind) override;
  void blockEnded(BlockKind kind) override;
  void statementRead(BlockKind block, int index, StatementUse use) override;
  void argumentRead(ArgumentUse use) override;
  void symbolDefined(BlockKind kind, const char* name, bool entered) override;
  void blockLookedUp(BlockKind wanted, const char* keyword, size_t from, size_t to,
                     int32_t record) override;
  void pairRead(BlockKind block, const TablePair& pair) override;
  // The lines of a lent block are not painted again: the walk may hand its plain pair lines
  // whole, as it does to the linter. Asked as the block's opening line is read.
  bool wantsPairLines() override { return recording_ && depth_ == 1 && lendUntil_ > lineStart_; }
  void pairLineRead(BlockKind, const PlainPair*, size_t) override {}
  // Decisions paint nothing.
  bool wantsDecision(Decision) override { return false; }
  // Of the first pass, only the names it defines are kept.
  bool watchesFirstPassLines() override { return false; }
  // Some errors tell how the compiler took a line that no other event describes.
  void receive(const Diagnostic& diagnostic) override;

 private:
  static Context ContextOf(BlockKind kind);
  // The block that reads the current line.
  Context Current() const {
    return depth_ == 0 ? Context::kTopLevel : depth_ == 1 ? open_.kind : Context::kFont;
  }
  static bool TokenBefore(const Token& x, const Token& y) { return x.span.start < y.span.start; }
  void SortLineTokens();
  // Notes whether the tokens from `first` on, themselves in order, start before the one
  // before them.
  void NoteOrderAt(size_t first);
  // --- lending (reuse.cc) ---
  // The offset in the earlier source of `offset` outside the edit, and back.
  uint64_t Earlier(uint64_t offset) const { return offset < same_ ? offset : offset - shift_; }
  uint64_t Later(uint64_t offset) const { return offset < same_ ? offset : offset + shift_; }
  // Whether the first pass defined the names the earlier one did, in the same places.
  bool SameDefinitions() const;
  // At the opening of a top-level block: whether the earlier reading has it whole, outside
  // the edit; its lines are then lent up to `lendUntil_`.
  void LendBlock();
  // Copies the earlier reading's painting of the lines in [start, end) of this source.
  void LendLines(uint64_t start, uint64_t end);
  // Gives back the room of a table when more than a quarter of it is unused.
  template <typename Table>
  static void Fit(Table& t) {
    if (t.capacity() - t.size() > t.capacity() / 4) t.shrink_to_fit();
  }
  void Close(Block& block, BlockKind kind);
  void DeclarationToken(Block& block);

  // --- painting (paint.cc) ---

  const SourceReader::Spans& spans() const { return reader_->spans(); }
  uint64_t At(size_t lineOffset) const { return lineStart_ + lineOffset; }
  void Emit(uint64_t start, uint64_t end, TokenKind kind, bool declaration = false) {
    if (end > start) {
      a_.tokens.push_back(
          {{static_cast<uint32_t>(start), static_cast<uint32_t>(end)}, kind, declaration});
    }
  }
  void EmitLine(size_t from, size_t to, TokenKind kind) { Emit(At(from), At(to), kind); }
  size_t ArgumentLength() const { return std::strlen(reader_->argument()); }
  // Line offsets of the argument's characters [from, to).
  size_t Src(size_t i) const { return reader_->argumentSource(i); }
  size_t SrcEnd(size_t from, size_t to) const { return to > from ? Src(to - 1) + 1 : Src(from); }
  size_t Offset(const char* p) const { return static_cast<size_t>(p - reader_->lineText()); }

  // The keyword of the statement just split, and what the line holds after the argument.
  void KeywordToken(TokenKind kind, bool block = false);
  void IgnoreArgument() {
    EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kIgnored);
  }
  void PlainString() { EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kString); }
  void NumberArgument(int base);
  // A string whose "<n>" escapes are decoded; `first` is the line offset of its character 0
  // when its characters lie side by side, or SIZE_MAX for the argument's own mapping.
  void EscapedString(const char* text, size_t from, size_t to, size_t first);
  void CommandArgument();
  // A block name in [start, end) of the argument, wanting a block of kind `expected`.
  void NameReference(size_t start, size_t end, Context expected, bool valid);
  // A byte value of a pair in [p, end): its number and what the reader passes over.
  void ByteItem(const char* p, const char* end);

  std::string_view bytes_;
  Analysis& a_;
  const SourceReader* reader_ = nullptr;
  bool recording_ = false;  // the second pass: every line in the block that reads it
  uint64_t lineStart_ = 0;
  size_t textLength_ = 0;
  uint32_t lineNumber_ = 0;
  size_t lineTokens_ = 0;    // the first token of the current line
  bool outOfOrder_ = false;  // a token starts before one that came before it
  // The statement just read: its block and keyword, or an opening line (kTopLevel).
  BlockKind statementBlock_ = BlockKind::kTopLevel;
  int statementIndex_ = 0;
  // The top-level block open, and with depth 2 the FONT block open in it.
  int depth_ = 0;
  Block open_;
  Block font_;
  // What the current line did to the open block: closed it, or (a FONT line) followed it.
  bool closedHere_ = false;
  BlockKind closedKind_ = BlockKind::kTopLevel;
  bool followedHere_ = false;

  // The earlier reading and the edit between it and this source: bytes [same_, editEnd_) of
  // this source replace bytes [same_, earlierEnd_) of the earlier one; `shift_` is the
  // difference (modulo 2^64, as the offsets are added to it).
  const Analysis* earlier_ = nullptr;
  uint64_t same_ = 0, editEnd_ = 0, earlierEnd_ = 0, shift_ = 0;
  bool lending_ = false;  // the first pass defined the names the earlier one did
  // The tables whose lent entries share the earlier reading's chunks.
  bool shareTokens_ = true, shareWidths_ = true, shareEscapes_ = true, shareTranslations_ = true;
  uint64_t lendUntil_ = 0;  // the end of the block whose lines are lent
  bool lent_ = false;       // the current line's painting is lent
  bool lentLines_ = false;  // the painting of the lent block's lines is copied
  // The blocks whose lines were lent: their indices in a_.blocks and in the earlier reading's.
  std::vector<std::pair<size_t, size_t>> lentBlocks_;
};

}  // namespace wdc::lsp
