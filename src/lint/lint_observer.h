// Lint as a watcher of the compiler's walk: the compiler's errors as its sink receives them,
// and the warnings for what the walk reads without a message.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/diagnostics.h"
#include "base/keyword_table.h"
#include "lint/lint.h"
#include "lint/statement_parts.h"
#include "lint/suppressions.h"
#include "source/source_reader.h"
#include "source/walk_observer.h"

namespace wdc::lint {

// The escape of another language that a backslash at `p` starts (\x1B, \e, \n, \r, \t or
// \033): its length, and in `replacement` the <n> escape of the same byte; 0 when none.
size_t BackslashEscape(const char* p, std::string* replacement);

// "COMMANDS" ... "MODEL", or "FONT".
std::string KindName(BlockKind kind);
// The keywords of the statements of a kind of block; of the top level for kTopLevel.
const KeywordTable& KeywordsOf(BlockKind kind);

class LintObserver final : public WalkObserver, public DiagnosticSink {
 public:
  // `off`: the names of the warnings the options switch off, which are not even kept.
  explicit LintObserver(std::string_view bytes, std::set<std::string> off = {});

  // Watches the compiler's walk over the source.
  void Run();
  // Ends a watch of a walk that another caller ran, with this as one of its watchers: the
  // checks that need the whole source. Run does this itself.
  void Finish();
  // The compiler's errors in its order, with their columns and notes.
  std::vector<Finding>& errors() { return errors_; }
  // The warnings, in the order found.
  std::vector<Finding>& warnings() { return warnings_; }
  // What the source's suppression comments silence.
  const Suppressions& suppressions() const { return suppressions_; }

  void walkStarted(const SourceReader& reader) override { reader_ = &reader; }
  void passStarted(int pass) override { pass_ = pass; }
  void lineRead(int status) override;
  void blockStarted(BlockKind kind) override;
  void blockEnded(BlockKind kind) override;
  void statementRead(BlockKind block, int index, StatementUse use) override;
  void argumentRead(ArgumentUse use) override;
  void symbolDefined(BlockKind kind, const char* name, bool entered) override;
  void modelNamed(const char* name) override;
  void blockLookedUp(BlockKind wanted, const char* keyword, size_t from, size_t to,
                     int32_t record) override;
  void pairRead(BlockKind block, const TablePair& pair) override;
  // A line of plain width pairs, or of blanks, has nothing to warn of: it is taken whole.
  bool wantsPairLines() override { return true; }
  void pairLineRead(BlockKind block, const PlainPair* pairs, size_t count) override;
  void decisionTaken(Decision decision, LineSpan span) override;
  // A width of 0 silenced in the whole source need not be told, pair by pair.
  bool wantsDecision(Decision decision) override {
    return decision != Decision::kWidthZero || !silenced(warn::kZeroWidth, 0);
  }
  // The first pass is heard for its blocks and names only.
  bool watchesFirstPassLines() override { return false; }
  void receive(const Diagnostic& diagnostic) override;

 private:
  struct Symbol {
    std::string name;
    BlockKind kind;
    Location where;
    bool used = false;
  };
  struct Reference {
    std::string name;
    BlockKind kind;  // the kind the reference needs
    std::string keyword;
    Location where;
  };
  struct OpenBlock {
    BlockKind kind;
    Location where;
    bool warned = false;
  };
  struct ModelName {
    std::string name;
    Location where;
  };
  // What the FONT block being read has set so far, for its summary.
  struct FontSizes {
    uint16_t height = 0, heightMax = 0, heightDelta = 0;
    Location maxAt, deltaAt;
    // A WIDTH_SCALE of 0, and the mend that makes it the 1 a width table turns it into.
    Location scaleZeroAt;
    Fix scaleMend;
    bool tableSeen = false;
  };
  struct TypefaceName {
    std::string name;
    Location where;
  };
  // The statements of each kind of block (block_checks.cc).
  void commandsStatement(int index);
  void modelStatement(int index);
  void typefaceStatement(int index);
  void fontStatement(int index);
  void lateFlag(uint16_t bits);
  void fontSummary();
  void widthPair(const TablePair& pair);
  void translatePair(const TablePair& pair);
  void checkInside();

  // Checks shared by the statements (statement_checks.cc).
  void checkStatement(ArgumentUse use);
  void checkEscapes(const char* text, const std::function<uint32_t(size_t)>& offset);
  std::vector<Fix> BackslashMends(const char* line, uint32_t from, uint32_t to) const;
  // Warns about characters after the number that starts `text`; false when none is there.
  bool checkNumber(const char* text, int base, bool sign, uint32_t offset, const char* what);
  bool warnTrailing(const char* text, int base, bool sign, uint32_t offset, const char* what);

  void quietLine();
  void lineTooLong();
  // The nearest known word to `word` among `words`, when one is close; empty when none is.
  static std::string Nearest(const std::string& word, const std::vector<std::string>& words);
  void suggestKeyword(Finding& f);
  void suggestName(Finding& f, const std::string& name, BlockKind wanted);
  void noteCutPairs(Finding& f);
  void commentInWord(LineSpan span);
  void codePage();
  void undefinedFlags(uint16_t defined);
  void zeroValue(const char* what);
  void checkLastLine();
  void finish();

  const StatementParts& parts();
  Location here(uint32_t begin, uint32_t end) const;
  Location keywordRange();
  Location argumentRange();
  void warn(const char* name, Location where, std::string text, std::vector<Note> notes = {},
            std::vector<Fix> fixes = {});
  // Whether a warning `name` on `line` would only be dropped: switched off by the options, or
  // by a suppression comment read so far (what they silence only grows).
  bool silenced(const char* name, uint32_t line);
  // A mend of the current line: its bytes [begin, end) replaced by `text`.
  Fix lineFix(uint32_t begin, uint32_t end, std::string text) const;

  std::string_view bytes_;
  std::set<std::string> off_;
  // Whether the warning named last is off in the whole source, while the file's suppressions
  // stay as many: a table of widths raises the same warning a million times.
  const char* lastName_ = nullptr;
  size_t lastFileNames_ = 0;
  bool lastOff_ = false;
  const SourceReader* reader_ = nullptr;
  int pass_ = 0;
  uint32_t line_ = 0;
  bool partsValid_ = false;
  StatementParts parts_;
  std::vector<Finding> errors_;
  std::vector<Finding> warnings_;
  Suppressions suppressions_;
  std::unique_ptr<SuppressionReader> quiet_;  // none for a source without a suppression
  // The first suppression marker at or after `markerFrom_` (npos for none).
  size_t markerFrom_ = std::string_view::npos;
  size_t marker_ = 0;
  bool mayHoldUtf8_ = true;  // false when no byte of the source can start a UTF-8 character
  uint32_t unreadLine_ = 0;  // the number of a last line without its end

  // The first pass: the block it has open, and what it defines.
  BlockKind firstOpen_ = BlockKind::kTopLevel;
  Location firstOpenWhere_;
  std::vector<Symbol> symbols_;
  std::unordered_map<std::string, size_t> symbolIndex_;
  std::vector<ModelName> models_;

  // The second pass.
  std::vector<OpenBlock> open_;
  // The statement a block took, until the compiler says how it uses the argument.
  bool taken_ = false;
  BlockKind takenBlock_ = BlockKind::kTopLevel;
  int takenIndex_ = 0;
  std::vector<Reference> references_;
  // A name the compiler did not find: the note for the error that follows.
  bool notePending_ = false;
  Note pendingNote_;
  std::string pendingName_;
  BlockKind pendingKind_ = BlockKind::kTopLevel;
  // The block whose statement loop met a keyword it does not know, for the error after it.
  BlockKind unknownIn_ = BlockKind::kTopLevel;
  int blocks_[static_cast<int>(BlockKind::kFont) + 1] = {};
  bool sawCommands_ = false;
  Location firstFontCommand_;
  std::vector<Location> commandGiven_;  // where each command slot was given
  std::vector<Location> translated_;    // where each code of the open TRANSLATES block was
  std::vector<std::string> listed_;     // the pieces of a model's TYPEFACE line so far
  uint16_t typefaceFlags_ = 0;
  std::vector<TypefaceName> typefaceNames_;
  bool spaceHasWidth_ = false;                    // in the WIDTHS block being read
  int widthCode_ = 0;                             // the code of the WIDTHS pair read last
  std::string tableName_;                         // the name of that block
  std::unordered_set<std::string> noSpaceWidth_;  // the tables that give the space no width
  Location firstFont_;
  bool proportional_ = false;
  FontSizes font_;
};

// The findings of a finished watch, in the order LintSource gives them; takes them from it.
std::vector<Finding> TakeFindings(LintObserver& watch, const Options& options = {});

}  // namespace wdc::lint
