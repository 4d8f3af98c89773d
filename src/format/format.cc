// The layout: blocks indented by four, arguments of a block in one column, pairs one blank
// apart, comments in column 45. Only blanks change, and only where the reader ignores how
// many there are. Where a line stands, in which block and as what, is how the compiler's
// own walk reads it, errors and all.
#include "format/format.h"

#include <cstdint>
#include <vector>

#include "base/chars.h"
#include "base/status.h"
#include "source/source_reader.h"
#include "source/walk_observer.h"
#include "walk/watch.h"

namespace wdc::format {
namespace {

constexpr size_t kIndent = 4;
constexpr size_t kCommentColumn = 44;  // 0-based
constexpr size_t kArgumentStep = 4;

bool IsBlank(char c) { return isBlank(static_cast<unsigned char>(c)); }

// The words of a line's code, a quoted stretch kept whole with the blanks in it, and the
// comment: everything from the first word that starts with "!".
struct Words {
  std::vector<std::string_view> words;
  std::string_view comment;
  bool plain = true;  // false when only the indentation may change
};

Words SplitWords(std::string_view text) {
  Words w;
  if (text.find_first_of(std::string_view("\0\x1A\\", 3)) != std::string_view::npos) {
    w.plain = false;
    return w;
  }
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size()) break;
    if (text[i] == '!') {
      size_t end = text.size();
      while (end > i && IsBlank(text[end - 1])) --end;
      w.comment = text.substr(i, end - i);
      break;
    }
    size_t start = i;
    bool quoted = false;
    while (i < text.size() && (quoted || !IsBlank(text[i]))) {
      if (text[i] == '"') quoted = !quoted;
      ++i;
    }
    if (quoted) {
      w.plain = false;  // an open quote runs to the end of the line, blanks and all
      return w;
    }
    w.words.push_back(text.substr(start, i - start));
  }
  return w;
}

enum Kind : uint8_t { kTop, kStatements, kPairs };

// Where the compiler's second pass read a line: in which block, at which depth, and whether
// as a statement of that block with the keyword at [keywordStart, keywordEnd) of the line.
struct Reading {
  uint64_t start = 0;  // offset of the line in the source
  uint32_t group = 0;  // lines of one block share the column of their arguments
  uint8_t depth = 0;
  Kind kind = kTop;
  bool statement = false;
  uint16_t keywordStart = 0;
  uint16_t keywordEnd = 0;
};

// Follows the second pass: each line it delivers is placed in the block open when it is
// read, and an opening or closing line is moved out to the block around its own.
class LayoutObserver final : public WalkObserver, public DiagnosticSink {
 public:
  std::vector<Reading> readings;
  uint32_t groups = 1;  // the top level is group 0

  void walkStarted(const SourceReader& reader) override { reader_ = &reader; }
  void passStarted(int pass) override {
    second_ = pass == 2;
    open_.clear();
  }
  void lineRead(int result) override {
    if (!second_ || result == status::kEndOfSource) return;
    Reading r;
    r.start = reader_->spans().lineStart;
    Place(r, open_.size());
    readings.push_back(r);
  }
  void blockStarted(BlockKind kind) override {
    if (!second_) return;
    // A FONT line that follows a FONT block was read inside it, but opens the next one.
    if (!readings.empty()) Place(readings.back(), open_.size());
    bool pairs = kind == BlockKind::kWidths || kind == BlockKind::kTranslates;
    open_.push_back(Block{groups++, pairs ? kPairs : kStatements});
  }
  void blockEnded(BlockKind) override {
    if (second_ && !open_.empty()) open_.pop_back();
  }
  void statementRead(BlockKind, int, StatementUse use) override {
    if (!second_ || readings.empty() || open_.empty()) return;
    Reading& r = readings.back();
    if (use == StatementUse::kClosing) {
      Place(r, open_.size() - 1);
      return;
    }
    const SourceReader::Spans& s = reader_->spans();
    r.statement = true;
    r.keywordStart = s.keywordStart;
    r.keywordEnd = s.keywordEnd;
  }
  // Errors change nothing in the layout: a line stands where the compiler read it.
  void receive(const Diagnostic&) override {}

 private:
  struct Block {
    uint32_t group;
    Kind kind;
  };
  // Puts a line in the block `depth` deep, 0 being the top level.
  void Place(Reading& r, size_t depth) const {
    r.depth = static_cast<uint8_t>(depth);
    r.group = depth == 0 ? 0 : open_[depth - 1].group;
    r.kind = depth == 0 ? kTop : open_[depth - 1].kind;
  }

  const SourceReader* reader_ = nullptr;
  bool second_ = false;
  std::vector<Block> open_;
};

// The statement's argument goes to the block's column when the first word of the line is
// the keyword the compiler split off, and an argument follows it.
bool Aligned(const Reading& r, const Line& line, const Words& w) {
  if (r.kind != kStatements || !r.statement || !w.plain || w.words.size() < 2) return false;
  size_t at = static_cast<size_t>(w.words[0].data() - line.text.data());
  return at == r.keywordStart && w.words[0].size() == size_t{r.keywordEnd} - r.keywordStart;
}

std::string Spaces(size_t n) { return std::string(n, ' '); }

}  // namespace

Line NextLine(std::string_view bytes, size_t* pos) {
  size_t start = *pos;
  size_t i = start;
  while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') ++i;
  size_t endLength = 0;
  if (i < bytes.size()) {
    endLength = 1;
    char other = bytes[i] == '\r' ? '\n' : '\r';
    if (i + 1 < bytes.size() && bytes[i + 1] == other) endLength = 2;
  }
  *pos = i + endLength;
  return Line{bytes.substr(start, i - start), bytes.substr(i, endLength), start};
}

std::string FormatSource(std::string_view bytes) {
  LayoutObserver walk;
  WatchCompilation(bytes, walk, walk);
  const std::vector<Reading>& readings = walk.readings;

  // The reading of each line of the file: a line the compiler did not deliver has none.
  auto readingAt = [&](size_t* next, const Line& line) -> const Reading* {
    while (*next < readings.size() && readings[*next].start < line.start) ++*next;
    if (*next < readings.size() && readings[*next].start == line.start) return &readings[*next];
    return nullptr;
  };

  // The argument column of each group: past its longest keyword that has an argument.
  std::vector<size_t> column(walk.groups, 0);
  size_t next = 0;
  for (size_t pos = 0; pos < bytes.size();) {
    Line line = NextLine(bytes, &pos);
    const Reading* r = readingAt(&next, line);
    if (r == nullptr) continue;
    Words w = SplitWords(line.text);
    if (!Aligned(*r, line, w)) continue;
    size_t want = (w.words[0].size() + 2 + kArgumentStep - 1) / kArgumentStep * kArgumentStep;
    if (want > column[r->group]) column[r->group] = want;
  }

  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  next = 0;
  std::string_view previousEnd;
  for (size_t pos = 0; pos < bytes.size();) {
    Line line = NextLine(bytes, &pos);
    const Reading* r = readingAt(&next, line);
    std::string text;
    // A line the compiler never delivered, as the last one without a line end, stays as it is.
    bool keep = r == nullptr || line.end.empty() || line.text.size() > SourceReader::kLineLength;
    if (!keep) {
      Words w = SplitWords(line.text);
      std::string indent = Spaces(kIndent * r->depth);
      if (!w.plain) {
        size_t first = 0;
        while (first < line.text.size() && IsBlank(line.text[first])) ++first;
        // Leading blanks are skipped everywhere; but a Ctrl-Z that starts a line is a
        // character only there.
        bool ctrlZFirst = first < line.text.size() && line.text[first] == '\x1A';
        text = ctrlZFirst ? std::string(line.text) : indent + std::string(line.text.substr(first));
      } else if (!w.words.empty() || !w.comment.empty()) {
        bool aligned = Aligned(*r, line, w);
        text = indent;
        for (size_t i = 0; i < w.words.size(); ++i) {
          if (i == 1 && aligned) {
            size_t c = column[r->group];
            text += Spaces(c > w.words[0].size() ? c - w.words[0].size() : 1);
          } else if (i > 0) {
            text += ' ';
          }
          text += w.words[i];
        }
        if (!w.comment.empty()) {
          if (!w.words.empty()) {
            text += text.size() + 1 < kCommentColumn ? Spaces(kCommentColumn - text.size()) : " ";
          }
          text += w.comment;
        }
      }
      if (text.size() > SourceReader::kLineLength) keep = true;
      // A line emptied between a lone CR and an LF (or a lone LF and a CR) would join the two
      // line ends into one.
      if (text.empty() && previousEnd.size() == 1 && previousEnd[0] != line.end[0]) keep = true;
    }
    if (keep) text = std::string(line.text);
    out += text;
    out += line.end;
    previousEnd = line.end;
  }
  return out;
}

}  // namespace wdc::format
