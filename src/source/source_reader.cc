// Line reader, comment rule, statement splitter and the scanners over the current line.
#include "source/source_reader.h"

#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "base/chars.h"
#include "base/diagnostics.h"
#include "base/messages.h"
#include "base/status.h"
#include "source/values.h"

namespace wdc {
namespace {

constexpr unsigned char kCR = 0x0D;
constexpr unsigned char kLF = 0x0A;
constexpr unsigned char kCtrlZ = 0x1A;

// The first byte at or after `p` that ends a line or stands for itself: CR, LF, Ctrl-Z, a
// zero byte, and with `kMarks` the "!" and double quote of the comment rule too; `end`
// when there is none.
template <bool kMarks>
const uint8_t* FindSpecial(const uint8_t* p, const uint8_t* end) {
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi8(0x0D), lf = _mm_set1_epi8(0x0A);
  const __m128i eof = _mm_set1_epi8(0x1A), zero = _mm_setzero_si128();
  const __m128i bang = _mm_set1_epi8('!'), quote = _mm_set1_epi8('"');
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                _mm_or_si128(_mm_cmpeq_epi8(v, eof), _mm_cmpeq_epi8(v, zero)));
    if (kMarks) {
      hits = _mm_or_si128(hits, _mm_or_si128(_mm_cmpeq_epi8(v, bang), _mm_cmpeq_epi8(v, quote)));
    }
    int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; p < end; ++p) {
    uint8_t b = *p;
    if (b == 0x0D || b == 0x0A || b == 0x1A || b == 0) break;
    if (kMarks && (b == '!' || b == '"')) break;
  }
  return p;
}

// What skipLineUnless returns for a line read in full: the end of the source, or 1.
int ReadInFull(int status) { return status == status::kEndOfSource ? status : 1; }

// A word of a statement ends at a blank or at the end of the text.
constexpr std::array<bool, 256> MakeEndsWordTable() {
  std::array<bool, 256> t = chars_detail::kBlank;
  t[0] = true;
  return t;
}
constexpr std::array<bool, 256> kEndsWord = MakeEndsWordTable();
inline bool EndsWord(char c) { return kEndsWord[static_cast<unsigned char>(c)]; }
inline char FoldChar(char c) { return static_cast<char>(foldByte(static_cast<unsigned char>(c))); }

// No such byte in the line.
constexpr size_t kNoMark = SourceReader::kLineLength + 1;

}  // namespace

int SourceReader::open(const char* name) {
  close();
  name_ = name;
  lineNumber_ = 0;
  blockFill_ = blockPos_ = 0;
  blockOffset_ = 0;
  spans_ = Spans{};
  int s = platform_.openForReading(name, &file_);
  if (s != 0) {
    file_ = kNoFile;
    ended_ = true;
    return s;
  }
  ended_ = false;
  return 0;
}

int SourceReader::rewind() {
  lineNumber_ = 0;
  blockFill_ = blockPos_ = 0;
  blockOffset_ = 0;
  if (file_ == kNoFile || platform_.seekToStart(file_) != 0) {
    ended_ = true;
    return -1;
  }
  ended_ = false;
  return 0;
}

void SourceReader::close() {
  if (file_ != kNoFile) platform_.close(file_);
  file_ = kNoFile;
  ended_ = true;
}

bool SourceReader::refill() {
  if (ended_) return false;
  size_t count = 0;
  if (platform_.read(file_, block_, kBlockSize, &count) != 0) {
    // A failing read ends the pass here; reported once, and no read is tried again.
    diagnostics_.report(msg::kCannotReadInput);
    ended_ = true;
    return false;
  }
  if (count == 0) {
    ended_ = true;
    return false;
  }
  blockOffset_ += blockFill_;
  blockFill_ = count;
  blockPos_ = 0;
  return true;
}

int SourceReader::peekByte() {
  if (blockPos_ == blockFill_ && !refill()) return kEnd;
  return block_[blockPos_];
}

int SourceReader::nextLine() {
  ++lineNumber_;
  spans_.lineStart = blockOffset_ + blockPos_;
  spans_.split = false;
  spans_.itemStart = spans_.itemEnd = 0;
  int result = 0;
  if (takeLineInPlace(&result)) return result;
  return copyLine();
}

bool SourceReader::takeLineInPlace(int* result) {
  uint8_t* start = block_ + blockPos_;
  uint8_t* end = block_ + blockFill_;
  // A line end found within the first kLineLength + 1 bytes ends a line that is not too long.
  uint8_t* stop = static_cast<size_t>(end - start) > kLineLength ? start + kLineLength + 1 : end;
  size_t bang = kNoMark, quote = kNoMark;
  uint8_t* q = start;
  for (;;) {
    q = const_cast<uint8_t*>(FindSpecial<true>(q, stop));
    if (q == stop) return false;
    if (*q == '!') {
      if (bang == kNoMark) bang = static_cast<size_t>(q - start);
    } else if (*q == '"') {
      if (quote == kNoMark) quote = static_cast<size_t>(q - start);
    } else {
      break;
    }
    ++q;
  }
  // A zero byte or a Ctrl-Z, and a line end whose partner may lie in the next block, are
  // left to the copying reader.
  if ((*q != kCR && *q != kLF) || q + 1 == end) return false;
  uint8_t* next = q + 1;
  if (*next == (*q == kCR ? kLF : kCR)) ++next;
  spans_.lineEnd = blockOffset_ + static_cast<size_t>(q - block_);
  *q = 0;
  line_ = cursor_ = reinterpret_cast<char*>(start);
  blockPos_ = static_cast<size_t>(next - block_);
  size_t count = static_cast<size_t>(q - start);
  *result = static_cast<int>(count);
  tellLine(*result, count, kNoMark, quote < bang ? kNoMark : bang);
  return true;
}

int SourceReader::copyLine() {
  line_ = cursor_ = copy_;
  // Only the previous copy's bytes can be nonzero: the scanners write inside it alone.
  std::memset(copy_, 0, copyUsed_);

  // First positions of a zero byte, a "!" and a double quote in the stored line.
  size_t count = 0;
  size_t zero = kNoMark, bang = kNoMark, quote = kNoMark;
  bool tooLong = false;
  for (;;) {
    if (blockPos_ == blockFill_ && !refill()) {
      copyUsed_ = count;
      spans_.lineEnd = blockOffset_ + blockPos_;
      if (observer_ != nullptr) observer_->lineRead(status::kEndOfSource);
      return status::kEndOfSource;  // an unfinished line is not delivered
    }
    const uint8_t* start = block_ + blockPos_;
    const uint8_t* q = FindSpecial<true>(start, block_ + blockFill_);
    size_t n = static_cast<size_t>(q - start);
    if (n > kLineLength - count) {
      tooLong = true;
      n = kLineLength - count;
    }
    std::memcpy(copy_ + count, start, n);
    count += n;
    blockPos_ = static_cast<size_t>(q - block_);
    if (blockPos_ == blockFill_) continue;
    spans_.lineEnd = blockOffset_ + blockPos_;
    unsigned char b = block_[blockPos_++];
    if (b == kCR || b == kLF) {
      int other = b == kCR ? kLF : kCR;
      if (peekByte() == other) ++blockPos_;
      break;
    }
    if (b == kCtrlZ && count > 0) break;
    // Anything else (a zero byte, "!", a double quote, a Ctrl-Z that starts the line) is an
    // ordinary character.
    if (count == kLineLength) {
      tooLong = true;
      continue;
    }
    if (b == 0 && zero == kNoMark) zero = count;
    if (b == '!' && bang == kNoMark) bang = count;
    if (b == '"' && quote == kNoMark) quote = count;
    copy_[count++] = static_cast<char>(b);
  }
  copyUsed_ = count;
  // A "!" ends the line unless a double quote comes before it; the text ends at the first
  // zero byte, so a "!" after it is no comment.
  bool comment = bang < zero && !(quote < bang);
  int result = tooLong ? status::kLineTooLong : static_cast<int>(count);
  tellLine(result, count, zero, comment ? bang : kNoMark);
  return result;
}

void SourceReader::tellLine(int result, size_t count, size_t zero, size_t comment) {
  if (comment != kNoMark) line_[comment] = 0;
  if (observer_ == nullptr) return;
  observer_->lineRead(result);
  auto at = [](size_t i) { return static_cast<uint16_t>(i); };
  if (comment != kNoMark && comment > 0 &&
      !isBlank(static_cast<unsigned char>(line_[comment - 1]))) {
    observer_->decisionTaken(Decision::kCommentInWord, {at(comment), at(comment + 1)});
  }
  if (comment == kNoMark && zero + 1 < count) {
    observer_->decisionTaken(Decision::kZeroEndsText, {at(zero), at(count)});
  }
}

int SourceReader::skipLineUnless(const char* word) {
  const char* const words[] = {word, ""};
  return skipLineUnless(words);
}

int SourceReader::skipLineUnless(const char* const* words) {
  const uint8_t* start = block_ + blockPos_;
  const uint8_t* end = block_ + blockFill_;
  const uint8_t* stop =
      static_cast<size_t>(end - start) > kLineLength ? start + kLineLength + 1 : end;
  const uint8_t* q = FindSpecial<false>(start, stop);
  // A line end must be found, with the byte after it, and be one the copying reader would
  // not look at twice: CR LF, LF CR or a LF alone.
  if (q == stop || q + 1 == end) return ReadInFull(nextLine());
  const uint8_t* next = q + 1;
  if (*q == kCR) {
    if (*next != kLF) return ReadInFull(nextLine());
    ++next;
  } else if (*q == kLF) {
    if (*next == kCR) ++next;
  } else {
    return ReadInFull(nextLine());
  }
  const uint8_t* p = start;
  while (p < q && isBlank(*p)) ++p;
  // The first word ends at a blank, the line's end or a "!": no word looked for holds a
  // double quote, so a "!" right after one of them always starts a comment.
  const unsigned char first = p < q ? foldByte(*p) : 0;
  for (; first != 0 && words[0][0] != 0; ++words) {
    const uint8_t* w = reinterpret_cast<const uint8_t*>(words[0]);
    if (w[0] != first) continue;
    const uint8_t* r = p + 1;
    ++w;
    while (r < q && *w != 0 && foldByte(*r) == *w) ++r, ++w;
    // A line that starts with one of the words is read in full.
    if (*w == 0 && (r == q || isBlank(*r) || *r == '!')) return ReadInFull(nextLine());
  }
  ++lineNumber_;
  spans_.split = false;
  blockPos_ = static_cast<size_t>(next - block_);
  return 0;
}

int SourceReader::splitStatement(const KeywordTable& table) {
  const char* p = skipBlanks(line_);
  size_t k = 0;
  for (; k < kKeywordLength && !EndsWord(p[k]); ++k) keyword_[k] = FoldChar(p[k]);
  p += k;
  keyword_[k] = 0;
  if (observer_ != nullptr && k == kKeywordLength && !EndsWord(*p)) {
    observer_->decisionTaken(Decision::kKeywordCut, {static_cast<uint16_t>(p - line_),
                                                     static_cast<uint16_t>(skipWord(p) - line_)});
  }
  spans_.keywordEnd = static_cast<uint16_t>(p - line_);
  spans_.keywordStart = static_cast<uint16_t>(spans_.keywordEnd - k);

  p = skipBlanks(p);
  spans_.argumentStart = static_cast<uint16_t>(p - line_);
  spans_.quoted = *p == '"';
  size_t a = 0;
  if (*p == '"') {
    ++p;
    while (a < kArgumentLength && *p != 0 && *p != '"') {
      if (*p == '\\') {
        ++p;
        if (*p == 0) break;
      }
      quotedFrom_[a] = static_cast<uint16_t>(p - line_);
      argument_[a++] = *p++;
    }
    argument_[a] = 0;
    spans_.closed = *p == '"';
    if (*p == '"') ++p;
  } else {
    spans_.closed = false;
    for (; a < kArgumentLength && !EndsWord(p[a]); ++a) argument_[a] = FoldChar(p[a]);
    p += a;
    argument_[a] = 0;
  }
  spans_.argumentEnd = static_cast<uint16_t>(p - line_);
  spans_.split = true;

  if (k == 0) return 0;
  return table.find(keyword_);
}

LineSpan SourceReader::spanOf(msg::Subject subject) const {
  if (!spans_.split) return {};
  switch (subject) {
    case msg::Subject::kKeyword:
      return {spans_.keywordStart, spans_.keywordEnd};
    case msg::Subject::kItem:
      return {spans_.itemStart, spans_.itemEnd};
    case msg::Subject::kArgument:
      break;
  }
  if (spans_.quoted) {
    // The text between the quotes.
    auto end = static_cast<uint16_t>(spans_.argumentEnd - (spans_.closed ? 1 : 0));
    return {static_cast<uint16_t>(spans_.argumentStart + 1), end};
  }
  if (spans_.argumentEnd == spans_.argumentStart) return {spans_.keywordStart, spans_.keywordEnd};
  return {spans_.argumentStart, spans_.argumentEnd};
}

bool SourceReader::keywordIs(const char* word) const { return std::strcmp(keyword_, word) == 0; }

int SourceReader::readDecimalArgument(uint16_t* field) const {
  uint16_t v = 0;
  if (parseUnsigned(argument_, 10, &v) != status::kOk) return status::kNotFound;
  *field = v;
  return status::kOk;
}

int SourceReader::readHexArgument(uint16_t* field) const {
  uint16_t v = 0;
  if (parseUnsigned(argument_, 16, &v) != status::kOk) return status::kNotFound;
  *field = v;
  return status::kOk;
}

int SourceReader::readWidthArgument(uint16_t* field) const {
  uint16_t v = 0;
  if (parseUnsigned(argument_, 10, &v) != status::kOk) return status::kNotFound;
  *field = static_cast<uint16_t>((v & 0xFF) << 8);
  return status::kOk;
}

int SourceReader::nextItemBefore(char delimiter, char** item) {
  char* start = skipBlanks(cursor_);
  char* d = start;
  while (*d != 0 && *d != delimiter) ++d;  // items are short: no library call
  spans_.itemStart = static_cast<uint16_t>(start - line_);
  spans_.itemEnd = static_cast<uint16_t>(d - line_);
  if (*d == 0) {
    diagnostics_.report(msg::kMissingDelimiter);
    return status::kNotFound;
  }
  *d = 0;
  cursor_ = d + 1;
  *item = start;
  return status::kOk;
}

int SourceReader::nextWord(char** word) {
  char* start = skipBlanks(cursor_);
  char* end = skipWord(start);
  *word = start;
  spans_.itemStart = static_cast<uint16_t>(start - line_);
  spans_.itemEnd = static_cast<uint16_t>(end - line_);
  if (*end == 0) {
    cursor_ = end;
    return status::kNotFound;
  }
  *end = 0;
  cursor_ = end + 1;
  return status::kOk;
}

int SourceReader::scanQuoted(char* out) {
  cursor_ = skipBlanks(cursor_);
  if (*cursor_ == 0) return status::kNothingLeft;
  char delimiter = *cursor_++;
  char* p = cursor_;
  size_t n = 0;
  while (*p != 0 && *p != delimiter) out[n++] = *p++;
  out[n] = 0;
  if (*p == delimiter) ++p;
  spans_.itemStart = static_cast<uint16_t>(cursor_ - 1 - line_);
  spans_.itemEnd = static_cast<uint16_t>(p - line_);
  cursor_ = p;
  return status::kOk;
}

}  // namespace wdc
