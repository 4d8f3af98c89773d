// What the compiler's walk over a source reports to a tool that watches it: the lines it
// reads, the blocks and statements it reads them as, the names it defines and looks up,
// the pairs of its tables and the records it hands over. The compiler itself installs no
// observer; with none, a walk is exactly the compiler's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/diagnostics.h"

namespace wdc {

class SourceReader;

// The kinds of blocks, numbered as the top-level keywords; a FONT block is one more.
enum class BlockKind : uint8_t {
  kTopLevel = 0,
  kCommands,
  kTypeface,
  kTranslates,
  kWidths,
  kModel,
  kFont,
};

// What a block's statement loop did with a statement it read.
enum class StatementUse : uint8_t {
  kTaken,     // the block acts on it
  kClosing,   // the block's closing keyword
  kUnknown,   // no keyword of the block: "Illegal command" in a block of keywords
  kRepeated,  // given before in the block: "already specified"
};

// How the compiler uses a statement's argument.
enum class ArgumentUse : uint8_t {
  kIgnored,  // never read: a keyword alone, a closing line, a COMMANDS or MODEL line
  kName,     // a block's name, defined or looked up
  kText,     // a name shown to the user, stored as written
  kCommand,  // bytes to send, with <n> escapes
  kNumber,   // a decimal number
  kHex,      // a hexadecimal number of flag bits
};

// A decision the compiler takes without a message. Its span is within the current line,
// except for an escape: there it is within the text being decoded (the statement's
// argument, or the string of a translation as written).
enum class Decision : uint8_t {
  kCommentInWord,      // a "!" inside a word starts a comment: the word is cut short
  kZeroEndsText,       // a zero byte ends the line's text; what follows it is not read
  kKeywordCut,         // a keyword of more than 31 characters: the rest of it is dropped
  kTextAfterArgument,  // the statement ignores the text after its argument
  kNumberTrailing,     // characters after a number are ignored
  kWidthWrapped,       // a width above 255 keeps its low 8 bits
  kEscapeOutOfRange,   // an escape that is no byte gives the low 8 bits of a status
  kWidthZero,          // a width of 0 reads as "not given": the byte may be given again
  kWidthScaleDefault,  // a typeface with width tables scales its widths by at least 1
  kStyleWidthDefault,  // a style the FONT block gives no width takes the plain width
  kCommandReplaced,    // a command given again: the earlier one is dropped
  kCount,              // not a decision: the number of them
};

// One pair of a WIDTHS or TRANSLATES line, as its scanners cut it out of the line: the
// texts are zero-terminated within the current line, the offsets are the line's.
struct TablePair {
  const char* code = nullptr;
  uint16_t codeAt = 0;
  int codeValue = 0;  // as parseByteValue reads it: negative when it is no byte
  // The value: a word, or for a quoted string of a translation, the text after its
  // opening double quote (still as written, escapes not decoded).
  const char* value = nullptr;  // nullptr when the pair's value was not read
  uint16_t valueAt = 0;
  bool quoted = false;
  // A width pair whose code was given a width before: the rest of the line is skipped.
  bool repeated = false;
  // The code and the value are each one to three decimal digits and a byte, with nothing
  // after them: written as plainly as a number can be.
  bool plain = false;
};

// A pair of a table line that is written plainly (see TablePair::plain), its numbers read,
// and where its code stands in the line.
struct PlainPair {
  uint16_t codeAt = 0;
  uint8_t code = 0;
  uint8_t value = 0;
};

class WalkObserver {
 public:
  // Before anything is read: the reader whose state every later event may look at.
  virtual void walkStarted(const SourceReader& reader) { (void)reader; }
  // The first pass (1) numbers and names the blocks; the second (2) compiles them.
  virtual void passStarted(int pass) { (void)pass; }
  // The reader delivered a line (its status as nextLine returns it); its text is intact.
  virtual void lineRead(int status) { (void)status; }
  // A block starts at the statement just split, or ends: at its closing line (told by
  // statementRead), at the end of the source, or for a FONT block at the next FONT line.
  // FONT blocks start at their FONT lines, within a TYPEFACE block.
  virtual void blockStarted(BlockKind kind) { (void)kind; }
  virtual void blockEnded(BlockKind kind) { (void)kind; }
  // A statement of a block, in the second pass, before the block acts on it: `index` is
  // the keyword's in the block's table. A line of pairs is taken as a statement of index
  // 0 or -1 (its first word is no keyword), and its pairs follow.
  virtual void statementRead(BlockKind block, int index, StatementUse use) {
    (void)block, (void)index, (void)use;
  }
  // How the statement just read, or the line that opened a block, uses its argument; in
  // the second pass, once for each statement the block takes or closes with.
  virtual void argumentRead(ArgumentUse use) { (void)use; }
  // The first pass: a block's name, `entered` when it went into the symbol table; a
  // model's NAME.
  virtual void symbolDefined(BlockKind kind, const char* name, bool entered) {
    (void)kind, (void)name, (void)entered;
  }
  virtual void modelNamed(const char* name) { (void)name; }
  // A block name looked up for `keyword`, which wants a block of kind `wanted`: the
  // characters [from, to) of the statement's argument; `record` is -1 when none has it.
  virtual void blockLookedUp(BlockKind wanted, const char* keyword, size_t from, size_t to,
                             int32_t record) {
    (void)wanted, (void)keyword, (void)from, (void)to, (void)record;
  }
  virtual void pairRead(BlockKind block, const TablePair& pair) { (void)block, (void)pair; }
  // Whether the tool takes, in the WIDTHS or TRANSLATES block just started, a line of plain
  // work in one event, pairLineRead, in place of its statementRead and its pairReads: a line
  // of nothing but blanks (no pairs), or a WIDTHS line of nothing but plain pairs of new codes
  // (and no width of 0 the tool hears as a decision). Such a line is not split: the reader's
  // keyword and items are not those of the line.
  virtual bool wantsPairLines() { return false; }
  virtual void pairLineRead(BlockKind block, const PlainPair* pairs, size_t count) {
    (void)block, (void)pairs, (void)count;
  }
  virtual void decisionTaken(Decision decision, LineSpan span) { (void)decision, (void)span; }
  // Whether the tool is to hear `decision` in the block just started; asked at the start of
  // a WIDTHS block for kWidthZero, which its pairs may take once each.
  virtual bool wantsDecision(Decision decision) { return (void)decision, true; }
  // Whether the tool is to hear every line of the first pass. When not, the first pass skims
  // the source as it does with no tool watching: the lines it only counts are not read, and
  // not told; the lines it acts on are, with all their events.
  virtual bool watchesFirstPassLines() { return true; }
  // A record handed to the writer, in the second pass.
  virtual void recordWritten(BlockKind kind, const uint8_t* bytes, size_t length) {
    (void)kind, (void)bytes, (void)length;
  }

 protected:
  ~WalkObserver() = default;
};

}  // namespace wdc
