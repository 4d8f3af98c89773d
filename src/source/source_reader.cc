// Line reader, comment rule, statement splitter and the scanners over the current line.
#include "source/source_reader.h"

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

// The first byte at or after `p` that needs a look of its own: CR, LF, Ctrl-Z, a zero
// byte, or the "!" and double quote of the comment rule; `end` when there is none.
const uint8_t* FindSpecial(const uint8_t* p, const uint8_t* end) {
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi8(0x0D), lf = _mm_set1_epi8(0x0A);
  const __m128i eof = _mm_set1_epi8(0x1A), zero = _mm_setzero_si128();
  const __m128i bang = _mm_set1_epi8('!'), quote = _mm_set1_epi8('"');
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                _mm_or_si128(_mm_cmpeq_epi8(v, eof), _mm_cmpeq_epi8(v, zero)));
    __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(v, bang), _mm_cmpeq_epi8(v, quote));
    int mask = _mm_movemask_epi8(_mm_or_si128(ends, marks));
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  while (p < end && *p != 0x0D && *p != 0x0A && *p != 0x1A && *p != 0 && *p != '!' && *p != '"') {
    ++p;
  }
  return p;
}

// What skipLineUnless returns for a line read in full: the end of the source, or 1.
int ReadInFull(int status) { return status == status::kEndOfSource ? status : 1; }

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
  cursor_ = line_;
  // Only the previous line's bytes can be nonzero: the scanners write inside it alone.
  std::memset(line_, 0, lineUsed_);
  spans_.lineStart = blockOffset_ + blockPos_;
  spans_.split = false;
  spans_.itemStart = spans_.itemEnd = 0;

  // First positions of a zero byte, a "!" and a double quote in the stored line.
  constexpr size_t kNone = kLineLength + 1;
  size_t count = 0;
  size_t zero = kNone, bang = kNone, quote = kNone;
  bool tooLong = false;
  for (;;) {
    if (blockPos_ == blockFill_ && !refill()) {
      lineUsed_ = count;
      spans_.lineEnd = blockOffset_ + blockPos_;
      if (observer_ != nullptr) observer_->lineRead(status::kEndOfSource);
      return status::kEndOfSource;  // an unfinished line is not delivered
    }
    const uint8_t* start = block_ + blockPos_;
    const uint8_t* q = FindSpecial(start, block_ + blockFill_);
    size_t n = static_cast<size_t>(q - start);
    if (n > kLineLength - count) {
      tooLong = true;
      n = kLineLength - count;
    }
    std::memcpy(line_ + count, start, n);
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
    if (b == 0 && zero == kNone) zero = count;
    if (b == '!' && bang == kNone) bang = count;
    if (b == '"' && quote == kNone) quote = count;
    line_[count++] = static_cast<char>(b);
  }
  lineUsed_ = count;

  // Comment rule: a "!" ends the line unless a double quote comes before it; the text ends
  // at the first zero byte.
  bool comment = bang < zero && !(quote < bang);
  if (comment) line_[bang] = 0;
  int result = tooLong ? status::kLineTooLong : static_cast<int>(count);
  if (observer_ != nullptr) {
    observer_->lineRead(result);
    auto at = [](size_t i) { return static_cast<uint16_t>(i); };
    if (comment && bang > 0 && !isBlank(static_cast<unsigned char>(line_[bang - 1]))) {
      observer_->decisionTaken(Decision::kCommentInWord, {at(bang), at(bang + 1)});
    }
    if (!comment && zero + 1 < count) {
      observer_->decisionTaken(Decision::kZeroEndsText, {at(zero), at(count)});
    }
  }
  return result;
}

int SourceReader::skipLineUnless(const char* word) {
  const uint8_t* start = block_ + blockPos_;
  const uint8_t* end = block_ + blockFill_;
  const uint8_t* p = start;
  while (p < end && isBlank(*p) && *p != kCR && *p != kLF) ++p;
  const uint8_t* w = reinterpret_cast<const uint8_t*>(word);
  while (p < end && *w != 0 && foldByte(*p) == *w) ++p, ++w;
  // The word is told apart once the byte after its match is known; a line that starts
  // with it is read in full.
  if (p == end || (*w == 0 && (isBlank(*p) || *p == '!'))) return ReadInFull(nextLine());
  size_t left = static_cast<size_t>(end - start);
  if (left > kLineLength + 2) left = kLineLength + 2;
  const void* lf = std::memchr(start, kLF, left);
  if (lf == nullptr) return ReadInFull(nextLine());
  const uint8_t* q = static_cast<const uint8_t*>(lf);
  size_t length = static_cast<size_t>(q - start);
  if (length > 0 && q[-1] == kCR) --length;
  if (length > kLineLength) return ReadInFull(nextLine());
  // A LF line end takes a CR after it along.
  if (q + 1 == end || (length == static_cast<size_t>(q - start) && q[1] == kCR)) {
    return ReadInFull(nextLine());
  }
  // Bytes that end a line early or count as a character of their own.
  for (const uint8_t* b = start; b < start + length; ++b) {
    if (*b == 0 || *b == kCtrlZ || *b == kCR) return ReadInFull(nextLine());
  }
  ++lineNumber_;
  spans_.split = false;
  blockPos_ = static_cast<size_t>(q + 1 - block_);
  return 0;
}

int SourceReader::splitStatement(const KeywordTable& table) {
  const char* p = skipBlanks(line_);
  size_t k = 0;
  while (k < kKeywordLength && *p != 0 && !isBlank(static_cast<unsigned char>(*p))) {
    keyword_[k++] = *p++;
  }
  keyword_[k] = 0;
  if (observer_ != nullptr && k == kKeywordLength && *p != 0 &&
      !isBlank(static_cast<unsigned char>(*p))) {
    observer_->decisionTaken(Decision::kKeywordCut, {static_cast<uint16_t>(p - line_),
                                                     static_cast<uint16_t>(skipWord(p) - line_)});
  }
  foldUpper(keyword_);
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
    while (a < kArgumentLength && *p != 0 && !isBlank(static_cast<unsigned char>(*p))) {
      argument_[a++] = *p++;
    }
    argument_[a] = 0;
    foldUpper(argument_);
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
