// The layout: blocks indented by four, arguments of a block in one column, pairs one blank
// apart, comments in column 45. Only blanks change, and only where the reader ignores how
// many there are. Where a line stands, in which block and as what, is how the compiler's
// own walk reads it, errors and all.
#include "format/format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// What a byte is to the splitting of a line into words. A line with a fixed byte keeps all
// but its indentation: a zero byte and a Ctrl-Z end the compiler's reading of a line, and a
// backslash may be an escape.
enum ByteClass : uint8_t { kWordByte = 0, kBlankByte = 1, kFixedByte = 2, kQuoteByte = 4 };
struct ByteClasses {
  uint8_t of[256] = {};
  uint8_t operator()(char c) const { return of[static_cast<unsigned char>(c)]; }
};
const ByteClasses& Classes() {
  static const ByteClasses classes = [] {
    ByteClasses t;
    for (int c = 0; c < 256; ++c) {
      if (isBlank(static_cast<unsigned char>(c))) t.of[c] = kBlankByte;
    }
    t.of[0] = t.of[0x1A] = t.of[static_cast<unsigned char>('\\')] = kFixedByte;
    t.of[static_cast<unsigned char>('"')] = kQuoteByte;
    return t;
  }();
  return classes;
}

// The words of a line's code, a quoted stretch kept whole with the blanks in it, each handed
// to `word` in order, and the comment: everything from the first word that starts with "!".
// False when the line is not plain, and only its indentation may change; some words may have
// been handed on before that is found. One pass: every byte is met once, as a blank between
// words, in a word or in the comment.
template <typename Word>
bool SplitWords(std::string_view text, Word word, std::string_view* comment) {
  *comment = {};
  const ByteClasses& classOf = Classes();
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    while (i < n && classOf(text[i]) == kBlankByte) ++i;
    if (i == n) break;
    if (text[i] == '!') {
      size_t end = i;
      for (size_t k = i; k < n; ++k) {
        uint8_t c = classOf(text[k]);
        if (c == kFixedByte) return false;
        if (c != kBlankByte) end = k + 1;
      }
      *comment = text.substr(i, end - i);
      break;
    }
    size_t start = i;
    bool quoted = false;
    for (; i < n; ++i) {
      uint8_t c = classOf(text[i]);
      if (c == kFixedByte) return false;
      if (c == kBlankByte && !quoted) break;
      if (c == kQuoteByte) quoted = !quoted;
    }
    // An open quote runs to the end of the line, blanks and all.
    if (quoted) return false;
    word(text.substr(start, i - start));
  }
  return true;
}

// Whether text[from, to) holds words of plain bytes one blank apart, and nothing before the
// first or after the last: no comment mark, fixed byte or other blank, and no quote unless
// `quotes`. A line without a comment mark may have quotes: however they pair, a line whose
// only blanks are single ones between words keeps its bytes.
bool PlainWords(std::string_view text, size_t from, size_t to, bool quotes) {
  // A plain byte is above '!', and no backslash and no 0xFF, which is a blank.
  auto plain = [quotes](unsigned char c) {
    return (c > '"' || (quotes && c == '"')) && c != '\\' && c != 0xFF;
  };
  // The first byte may be a comment's mark, when the words are a comment alone.
  if (from >= to || text[to - 1] == ' ') return false;
  const auto head = static_cast<unsigned char>(text[from]);
  if (!plain(head) && !(quotes && head == '!')) return false;
  size_t i = from + 1;
#ifdef __SSE2__
  if (to - from > 16) {
    const __m128i space = _mm_set1_epi8(' '), quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\'), nbsp = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i allowed = quotes ? quote : space;
    // Whether any of the 16 bytes from `at` on is no plain byte, or a blank after a blank.
    auto bad = [&](size_t at) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at - 1));
      __m128i blank = _mm_cmpeq_epi8(v, space);
      __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, quote), v);
      low = _mm_andnot_si128(_mm_or_si128(blank, _mm_cmpeq_epi8(v, allowed)), low);
      __m128i out =
          _mm_or_si128(low, _mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmpeq_epi8(v, nbsp)));
      out = _mm_or_si128(out, _mm_and_si128(blank, _mm_cmpeq_epi8(before, space)));
      return _mm_movemask_epi8(out) != 0;
    };
    for (; i + 16 <= to; i += 16) {
      if (bad(i)) return false;
    }
    // The bytes left, in one more block that overlaps the one before it.
    return i == to || !bad(to - 16);
  }
#endif
  for (; i < to; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ' ' ? text[i - 1] == ' ' : !plain(c)) return false;
  }
  return true;
}

// Whether a line is in the layout already: `indent` blanks, then words of plain bytes one
// blank apart, then a comment in its column, either of them alone. Most lines of a source
// that is kept formatted are so, and one look at each byte tells it.
bool LaidOut(std::string_view text, size_t indent) {
  const size_t n = text.size();
  if (n == 0) return true;  // an empty line stays empty
  if (n <= indent) return false;
  // The indentation, a multiple of four, four bytes at a time.
  size_t i = 0;
  for (; i + 4 <= indent; i += 4) {
    uint32_t four;
    std::memcpy(&four, text.data() + i, 4);
    if (four != 0x20202020u) return false;
  }
  for (; i < indent; ++i) {
    if (text[i] != ' ') return false;
  }
  // A "!" is no plain byte: words alone are found in one pass.
  if (PlainWords(text, indent, n, true)) return true;
  const void* mark = std::memchr(text.data() + indent, '!', n - indent);
  if (mark == nullptr) return false;
  const size_t bang = static_cast<size_t>(static_cast<const char*>(mark) - text.data());
  // The comment runs to its last byte that is no blank, and has no fixed byte.
  const ByteClasses& classOf = Classes();
  if (classOf(text[n - 1]) == kBlankByte) return false;
  for (size_t k = bang + 1; k < n; ++k) {
    if (classOf(text[k]) == kFixedByte) return false;
  }
  if (bang == indent) return true;
  // The code before it, then blanks up to the comment's column, or one blank past it.
  size_t code = bang;
  while (code > indent && text[code - 1] == ' ') --code;
  const size_t blanks = code + 1 < kCommentColumn ? kCommentColumn - code : 1;
  return code != bang && bang - code == blanks && PlainWords(text, indent, code, false);
}

// The line of `bytes` from `start` to its end at `i` (a CR, an LF, or the end of the bytes),
// with its line end: CR LF and LF CR are one, either byte alone is one. `*pos` moves past it.
Line LineEndingAt(std::string_view bytes, size_t start, size_t i, size_t* pos) {
  size_t endLength = 0;
  if (i < bytes.size()) {
    endLength = 1;
    char other = bytes[i] == '\r' ? '\n' : '\r';
    if (i + 1 < bytes.size() && bytes[i + 1] == other) endLength = 2;
  }
  *pos = i + endLength;
  return Line{bytes.substr(start, i - start), bytes.substr(i, endLength), start};
}

// The lines of a file one after another, as NextLine cuts them: where the next CR and the
// next LF stand is looked up once for each, however many lines pass before them.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}
  // The line that starts at `*pos`, moving `*pos` past its line end; `*pos` never goes back.
  Line next(size_t* pos) {
    size_t start = *pos;
    // Looked up at the first line asked for: most sources need no cursor at all, and in a
    // source of LF alone the first look for a CR runs to its end.
    if (!looked_ || cr_ < start) cr_ = Find('\r', start);
    if (!looked_ || lf_ < start) lf_ = Find('\n', start);
    looked_ = true;
    return LineEndingAt(bytes_, start, std::min(cr_, lf_), pos);
  }

 private:
  size_t Find(char c, size_t from) const {
    if (from >= bytes_.size()) return bytes_.size();
    const void* at = std::memchr(bytes_.data() + from, c, bytes_.size() - from);
    return at == nullptr ? bytes_.size()
                         : static_cast<size_t>(static_cast<const char*>(at) - bytes_.data());
  }
  std::string_view bytes_;
  bool looked_ = false;
  size_t cr_ = 0, lf_ = 0;
};

enum Kind : uint8_t { kTop, kStatements, kPairs };

// Where the compiler's second pass read a line: in which block, at which depth, and whether
// as a statement of that block with the keyword at [keywordStart, keywordEnd) of the line.
struct Reading {
  uint64_t start = 0;  // offset of the line in the source
  uint32_t group = 0;  // lines of one block share the column of their arguments
  uint8_t depth = 0;
  Kind kind = kTop;
  bool statement = false;
  bool matched = false;  // a line of the file starts where the reading does
  // The reader stopped at a CR or LF at `textEnd`: the reading ends where the file's line
  // starting at `start` does, if one does, its line end `endLength` bytes long.
  bool endsAtLineEnd = false;
  uint8_t endLength = 0;  // of a matched line: its line end, at `textEnd`
  uint16_t keywordStart = 0;
  uint16_t keywordEnd = 0;
  uint64_t textEnd = 0;
};

// The statement's argument goes to the block's column when the first word of the line is
// the keyword the compiler split off, and an argument follows it.
bool Aligned(const Reading& r, const Line& line, size_t words, std::string_view first) {
  if (r.kind != kStatements || !r.statement || words < 2) return false;
  size_t at = static_cast<size_t>(first.data() - line.text.data());
  return at == r.keywordStart && first.size() == size_t{r.keywordEnd} - r.keywordStart;
}

void AppendSpaces(size_t n, std::string* text) { text->append(n, ' '); }

// Follows the second pass: each line it delivers is placed in the block open when it is
// read, and an opening or closing line is moved out to the block around its own. A line's
// place is settled once the next line is read; the lines are laid out as soon as that is
// so, except that those of a block of statements wait for the block's end, which settles the
// column of its arguments: past its longest keyword that has an argument.
class Layout final : public WalkObserver, public DiagnosticSink {
 public:
  Layout(std::string_view bytes, LayoutSink& sink)
      : bytes_(bytes), sink_(sink), scanLines_(bytes), layLines_(bytes) {}

  void walkStarted(const SourceReader& reader) override { reader_ = &reader; }
  // The layout follows the second pass alone.
  bool watchesFirstPassLines() override { return false; }
  // Nor does it stand on any decision: a width of 0 is not worth its span.
  bool wantsDecision(Decision) override { return false; }
  // A line of a table goes where its block is, whatever its pairs: a line of plain pairs may
  // come whole, without a statement or pairs of its own.
  bool wantsPairLines() override { return true; }
  void passStarted(int pass) override {
    second_ = pass == 2;
    open_.clear();
  }
  void lineRead(int result) override {
    if (!second_ || result == status::kEndOfSource) return;
    Settle();
    current_ = Reading{};
    const SourceReader::Spans& s = reader_->spans();
    current_.start = s.lineStart;
    // The reader stops at the first CR or LF of a line: when that is where it stopped, the
    // file's line is cut here without looking for its end again.
    const size_t end = s.lineEnd;
    if (end < bytes_.size() && (bytes_[end] == '\r' || bytes_[end] == '\n')) {
      current_.endsAtLineEnd = true;
      current_.textEnd = end;
      size_t after = 0;
      current_.endLength =
          static_cast<uint8_t>(LineEndingAt(bytes_, s.lineStart, end, &after).end.size());
    }
    Place(current_, open_.size());
    hasCurrent_ = true;
    // Most often the line before was laid out as it was settled, and nothing waits.
    if (laid_ < scanned_ || closed_ != 0) LayOut(false);
  }
  void blockStarted(BlockKind kind) override {
    if (!second_) return;
    // A FONT line that follows a FONT block was read inside it, but opens the next one.
    if (hasCurrent_) Place(current_, open_.size());
    bool pairs = kind == BlockKind::kWidths || kind == BlockKind::kTranslates;
    uint32_t group = groups_++;
    open_.push_back(Block{group, pairs ? kPairs : kStatements});
    if (!pairs) columns_[group] = Column{};
  }
  void blockEnded(BlockKind) override {
    if (!second_ || open_.empty()) return;
    auto column = columns_.find(open_.back().group);
    if (column != columns_.end() && !column->second.closed) {
      column->second.closed = true;
      ++closed_;
    }
    open_.pop_back();
  }
  void statementRead(BlockKind, int, StatementUse use) override {
    if (!second_ || !hasCurrent_ || open_.empty()) return;
    if (use == StatementUse::kClosing) {
      Place(current_, open_.size() - 1);
      return;
    }
    const SourceReader::Spans& s = reader_->spans();
    current_.statement = true;
    current_.keywordStart = s.keywordStart;
    current_.keywordEnd = s.keywordEnd;
  }
  // Errors change nothing in the layout: a line stands where the compiler read it.
  void receive(const Diagnostic&) override {}

  // After the walk: the lines still waiting, and those it never delivered.
  void Finish() {
    Settle();
    LayOut(true);
  }

 private:
  struct Block {
    uint32_t group;
    Kind kind;
  };
  struct Column {
    size_t width = 0;
    bool closed = false;
  };

  // The line of the file a reading has whose line end is known.
  Line LineOf(const Reading& r) const {
    return Line{bytes_.substr(r.start, r.textEnd - r.start), bytes_.substr(r.textEnd, r.endLength),
                r.start};
  }

  // Puts a line in the block `depth` deep, 0 being the top level.
  void Place(Reading& r, size_t depth) const {
    r.depth = static_cast<uint8_t>(depth);
    r.group = depth == 0 ? 0 : open_[depth - 1].group;
    r.kind = depth == 0 ? kTop : open_[depth - 1].kind;
  }

  // The current reading's place is final: it finds its line of the file, and an aligned
  // statement widens its block's column.
  void Settle() {
    if (!hasCurrent_) return;
    hasCurrent_ = false;
    if (SettleAlone()) return;
    Reading& r = pending_.emplace_back(current_);
    while (scanned_ < bytes_.size()) {
      size_t at = scanned_;
      Line line;
      if (r.endsAtLineEnd && r.start == at) {
        line = LineOf(r);
        at = r.textEnd + r.endLength;
      } else {
        line = scanLines_.next(&at);
      }
      if (line.start > r.start) break;
      scanned_ = at;
      if (line.start < r.start) continue;
      r.matched = true;
      r.textEnd = line.start + line.text.size();
      r.endLength = static_cast<uint8_t>(line.end.size());
      if (r.kind == kStatements && r.statement) {
        size_t words = 0;
        std::string_view first, comment;
        bool plain = SplitWords(
            line.text, [&](std::string_view w) { first = words++ == 0 ? w : first; }, &comment);
        if (plain && Aligned(r, line, words, first)) {
          size_t want = (first.size() + 2 + kArgumentStep - 1) / kArgumentStep * kArgumentStep;
          auto c = columns_.find(r.group);
          if (c != columns_.end() && want > c->second.width) c->second.width = want;
        }
      }
      break;
    }
  }

  // The common case: the reading is of the next line of the file, all before it laid out,
  // and its layout wants no column. It is laid out at once, without waiting in line.
  bool SettleAlone() {
    const Reading& r = current_;
    if (!r.endsAtLineEnd || r.start != scanned_ || laid_ != scanned_ || !pending_.empty() ||
        (r.kind == kStatements && r.statement)) {
      return false;
    }
    Line line = LineOf(r);
    scanned_ = laid_ = r.textEnd + r.endLength;
    sink_.line(line, Text(&r, line));
    loneEnd_ = line.end.size() == 1 ? line.end[0] : '\0';
    return true;
  }

  // Whether the column of a line's block is settled: the block has ended, and the line being
  // read is not one of it.
  bool Settled(const Reading& r) const {
    if (r.kind != kStatements || !r.statement) return true;
    auto c = columns_.find(r.group);
    return c == columns_.end() || (c->second.closed && !(hasCurrent_ && current_.group == r.group));
  }

  // Lays out the lines whose places are known, in order; with `all`, every line left.
  void LayOut(bool all) {
    size_t end = all ? bytes_.size() : scanned_;
    while (laid_ < end) {
      while (!pending_.empty() && (!pending_.front().matched || pending_.front().start < laid_)) {
        pending_.pop_front();
      }
      const Reading* r =
          !pending_.empty() && pending_.front().start == laid_ ? &pending_.front() : nullptr;
      if (r != nullptr && !all && !Settled(*r)) break;
      size_t next = laid_;
      Line line;
      if (r != nullptr) {
        line = LineOf(*r);  // which starts at laid_
        next = r->textEnd + r->endLength;
      } else {
        line = layLines_.next(&next);
      }
      sink_.line(line, Text(r, line));
      loneEnd_ = line.end.size() == 1 ? line.end[0] : '\0';
      laid_ = next;
      if (r != nullptr) pending_.pop_front();
    }
    if (pending_.empty() && closed_ != 0) Forget();
  }

  // The columns of the blocks that have ended and have no line left to lay out.
  void Forget() {
    for (auto c = columns_.begin(); c != columns_.end();) {
      bool reading = hasCurrent_ && current_.group == c->first;
      if (c->second.closed && !reading) {
        c = columns_.erase(c);
        --closed_;
      } else {
        ++c;
      }
    }
  }

  // The layout of one line, read as `r` (none for a line the compiler did not deliver).
  std::string_view Text(const Reading* r, const Line& line) {
    // A line the compiler never delivered, as the last one without a line end, stays as it is.
    if (r == nullptr || line.end.empty() || line.text.size() > SourceReader::kLineLength) {
      return line.text;
    }
    // The argument of a statement may want a column of its own; any other line that is laid
    // out already stays as it is.
    if ((r->kind != kStatements || !r->statement) && LaidOut(line.text, kIndent * r->depth)) {
      return line.text;
    }
    std::string& text = text_;
    text.clear();
    AppendSpaces(kIndent * r->depth, &text);
    const size_t indent = text.size();
    // The words one blank apart as they come; the argument's column is made once all are in.
    size_t words = 0, afterFirst = 0;
    std::string_view first, comment;
    bool plain = SplitWords(
        line.text,
        [&](std::string_view w) {
          if (words++ == 0) {
            first = w;
            text.append(w);
            afterFirst = text.size();
          } else {
            text += ' ';
            text.append(w);
          }
        },
        &comment);
    if (!plain) {
      size_t start = 0;
      while (start < line.text.size() && IsBlank(line.text[start])) ++start;
      // Leading blanks are skipped everywhere; but a Ctrl-Z that starts a line is a
      // character only there.
      if (start < line.text.size() && line.text[start] == '\x1A') return line.text;
      text.resize(indent);
      text.append(line.text.substr(start));
    } else if (words != 0 || !comment.empty()) {
      if (Aligned(*r, line, words, first)) {
        auto c = columns_.find(r->group);
        size_t column = c == columns_.end() ? 0 : c->second.width;
        size_t blanks = column > first.size() ? column - first.size() : 1;
        text.insert(afterFirst, blanks - 1, ' ');
      }
      if (!comment.empty()) {
        if (words != 0) {
          AppendSpaces(text.size() + 1 < kCommentColumn ? kCommentColumn - text.size() : 1, &text);
        }
        text.append(comment);
      }
    } else {
      text.clear();  // a line of blanks only
    }
    if (text.size() > SourceReader::kLineLength) return line.text;
    // A line emptied between a lone CR and an LF (or a lone LF and a CR) would join the two
    // line ends into one.
    if (text.empty() && loneEnd_ != '\0' && loneEnd_ != line.end[0]) {
      return line.text;
    }
    return text;
  }

  std::string_view bytes_;
  LayoutSink& sink_;
  const SourceReader* reader_ = nullptr;
  bool second_ = false;
  std::vector<Block> open_;
  uint32_t groups_ = 1;                           // the top level is group 0
  std::unordered_map<uint32_t, Column> columns_;  // of the blocks of statements not yet laid out
  size_t closed_ = 0;                             // of them, the blocks that have ended
  Reading current_;                               // the line being read, its place not yet final
  bool hasCurrent_ = false;
  std::deque<Reading> pending_;  // settled, not yet laid out
  size_t scanned_ = 0;           // the lines before have found their readings
  size_t laid_ = 0;              // the lines before are laid out
  LineCursor scanLines_, layLines_;
  char loneEnd_ = '\0';  // the line end of the line laid out last, when it is one byte
  std::string text_;
};

// Collects the layout in one text.
class Collected final : public LayoutSink {
 public:
  explicit Collected(size_t size) { text.reserve(size + size / 8); }
  void line(const Line& line, std::string_view laidOut) override {
    text.append(laidOut);
    text.append(line.end);
  }
  std::string text;
};

}  // namespace

Line NextLine(std::string_view bytes, size_t* pos) {
  size_t i = *pos;
  while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') ++i;
  return LineEndingAt(bytes, *pos, i, pos);
}

void FormatSource(std::string_view bytes, LayoutSink& sink) {
  Layout layout(bytes, sink);
  WatchCompilation(bytes, layout, layout);
  layout.Finish();
}

std::string FormatSource(std::string_view bytes) {
  Collected out(bytes.size());
  FormatSource(bytes, out);
  return std::move(out.text);
}

}  // namespace wdc::format
