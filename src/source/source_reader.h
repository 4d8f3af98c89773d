// Reads the driver source line by line and splits each line into a keyword and an argument.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/diagnostics.h"
#include "base/keyword_table.h"
#include "base/limits.h"
#include "platform/platform.h"
#include "source/walk_observer.h"

namespace wdc {

// Reports made while a reader exists name its source and its current line.
class SourceReader : public SourcePosition {
 public:
  static constexpr size_t kBlockSize = limits::kSourceBlockSize;
  static constexpr size_t kLineLength = 256;
  static constexpr size_t kKeywordLength = 31;
  static constexpr size_t kArgumentLength = 255;

  SourceReader(Platform& platform, Diagnostics& diagnostics)
      : platform_(platform), diagnostics_(diagnostics) {
    diagnostics_.setPosition(this);
  }
  ~SourceReader() {
    close();
    diagnostics_.setPosition(nullptr);
  }
  SourceReader(const SourceReader&) = delete;
  SourceReader& operator=(const SourceReader&) = delete;

  // Opens the named source at its start and sets the line number to 0; 0 or nonzero.
  // The name is kept, not copied: it names the source in reports from now on.
  int open(const char* name);
  // Moves back to the start of the open source for another pass and sets the line number
  // to 0: the very file read before, whatever its name now stands for; 0 or nonzero.
  int rewind();
  void close();
  // The open source, for the platform to tell it from the output.
  FileHandle file() const { return file_; }

  const char* sourceName() const override { return name_; }
  // Counts the lines read in the current pass; wider than the source's line count can be.
  int64_t lineNumber() const override { return lineNumber_; }
  // The keyword or argument of the statement split from the current line, or the item a
  // scanner read last; empty before the line is split and after the end of the source.
  LineSpan spanOf(msg::Subject subject) const override;

  // A tool watching the walk is told of every line delivered; none by default.
  void setObserver(WalkObserver* observer) { observer_ = observer; }
  WalkObserver* observer() const { return observer_; }

  // The next line into the current line: its length (0 to 256), -36 at the end of the
  // source, or -43 when the line was longer than 256 characters. A failing read is
  // reported once and ends the source.
  int nextLine();
  // Passes over the next line when its first word, folded, is not `word` (in capitals),
  // and returns 0: the line is counted, not delivered. Otherwise, and for a line with a
  // zero byte, a Ctrl-Z, a lone CR or more than 256 characters, or one not whole in the
  // block, reads it as nextLine does and returns 1, or -36 at the end of the source. For a
  // walk that no tool watches.
  int skipLineUnless(const char* word);
  // The same for a list of words ended by an empty text: a line whose first word is any of
  // them is read in full.
  int skipLineUnless(const char* const* words);
  // Splits the current line into keyword and argument; 0 for an empty statement, else
  // the keyword's index in `table`, or -1.
  int splitStatement(const KeywordTable& table);

  // Readers of the argument into a 16-bit field; 0, or -1 with the field unchanged.
  int readDecimalArgument(uint16_t* field) const;
  int readHexArgument(uint16_t* field) const;
  int readWidthArgument(uint16_t* field) const;

  // Scanners of the current line from the line cursor.
  int nextItemBefore(char delimiter, char** item);
  int nextWord(char** word);
  // Copies a delimited string into `out`, which has room for kLineLength + 1 bytes.
  int scanQuoted(char* out);

  const char* keyword() const { return keyword_; }
  const char* argument() const { return argument_; }
  // The current line's text, zero-terminated. It lies where the block holds it when it is
  // whole there, and is copied only when it is not; only a copied line is followed by
  // zeros up to kLineLength.
  char* line() { return line_; }
  const char* lineText() const { return line_; }
  char* cursor() const { return cursor_; }
  void setCursor(char* p) { cursor_ = p; }
  // Marks [begin, end) of the current line as the item read last, as the scanners do, for
  // a caller that reads an item by a scan of its own.
  void markItem(const char* begin, const char* end) {
    spans_.itemStart = static_cast<uint16_t>(begin - line_);
    spans_.itemEnd = static_cast<uint16_t>(end - line_);
  }
  // True when the keyword just split equals `word`.
  bool keywordIs(const char* word) const;

  // Where the latest line and split lie, for tools that show a source as it is read: the
  // line's bytes run from `lineStart` to `lineEnd` in the source (its line end excluded);
  // the other offsets are within the current line.
  struct Spans {
    uint64_t lineStart = 0;
    uint64_t lineEnd = 0;
    uint16_t keywordStart = 0;
    uint16_t keywordEnd = 0;
    uint16_t argumentStart = 0;  // at the opening double quote of a quoted argument
    uint16_t argumentEnd = 0;    // past the closing double quote, when there is one
    bool quoted = false;
    bool closed = false;  // a quoted argument found its closing double quote
    bool split = false;   // the current line was split into a statement
    // The item a scanner read last: from its first character to where the scanner stopped.
    uint16_t itemStart = 0;
    uint16_t itemEnd = 0;
  };
  const Spans& spans() const { return spans_; }
  // The offset in the current line of the byte that became argument character `i`.
  uint16_t argumentSource(size_t i) const {
    return spans_.quoted ? quotedFrom_[i] : static_cast<uint16_t>(spans_.argumentStart + i);
  }

 private:
  // The next byte of the source without taking it: 0-255, or kEnd.
  static constexpr int kEnd = -1;
  int peekByte();
  bool refill();
  // Delivers the next line in place when it lies whole in the block with the byte after
  // its end, and needs none of the copying reader's care; false, with nothing taken,
  // otherwise.
  bool takeLineInPlace(int* result);
  int copyLine();
  void tellLine(int result, size_t count, size_t zero, size_t bang);

  Platform& platform_;
  Diagnostics& diagnostics_;
  WalkObserver* observer_ = nullptr;
  FileHandle file_ = kNoFile;
  bool ended_ = true;
  const char* name_ = "";
  int64_t lineNumber_ = 0;

  uint8_t block_[kBlockSize];
  size_t blockFill_ = 0;
  size_t blockPos_ = 0;
  uint64_t blockOffset_ = 0;  // offset in the source of the block buffer's first byte

  char copy_[kLineLength + 1] = {};
  size_t copyUsed_ = 0;  // bytes of the copied line that may be nonzero
  char* line_ = copy_;
  char* cursor_ = copy_;
  char keyword_[kKeywordLength + 1] = {};
  char argument_[kArgumentLength + 1] = {};
  Spans spans_;
  uint16_t quotedFrom_[kArgumentLength + 1] = {};
};

}  // namespace wdc
