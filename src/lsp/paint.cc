// Painting a line's bytes as tokens: the keyword of a statement and its argument as the
// statement's block reads it, and the pairs of a table as the compiler cut them out.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "base/chars.h"
#include "base/status.h"
#include "lsp/analyzer.h"
#include "source/values.h"

namespace wdc::lsp {
namespace {

// Length of the number at the start of `text` as the value readers take it.
size_t NumberLength(const char* text, int base, bool sign) {
  // Reads up to the first byte that is no digit, so `text` must end in a NUL or another non-digit.
  // A sign counts toward the length only when `sign` is set: "-12 x" gives 3 then, and 0 without
  // it. In base 16, "1FG" gives 2.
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

// The bytes of a quoted translation value, its "<n>" escapes decoded as the compiler
// decodes them; false when an escape lacks its '>', which gives the pair no bytes.
bool DecodeValue(const char* text, std::string* bytes) {
  for (const char* in = text; *in != 0;) {
    if (*in != '<') {
      bytes->push_back(*in++);
      continue;
    }
    const char* close = std::strchr(in + 1, '>');
    if (close == nullptr) return false;
    // Only the low eight bits are kept, so each escape adds exactly one byte: "A<13>B" becomes
    // three bytes, the middle one from the escape.
    bytes->push_back(static_cast<char>(parseByteValue(in + 1) & 0xFF));
    in = close + 1;
  }
  return true;
}

}  // namespace

// Paints the keyword and whatever follows the argument. The argument itself is left to the method
// for its kind, such as NumberArgument or CommandArgument.
void Analyzer::KeywordToken(TokenKind kind, bool block) {
  EmitLine(spans().keywordStart, spans().keywordEnd, kind);
  // EmitLine may leave no token for the keyword, and then the last token belongs to something
  // else. The mark is set only when this line added a token that starts at the keyword, and before
  // the tail below becomes the last one.
  if (block && a_.tokens.size() > lineTokens_ &&
      a_.tokens.back().span.start == At(spans().keywordStart)) {
    a_.tokens.MarkLastBlock();
  }
  // Other kinds are painted but not entered in the keyword table.
  if (kind == TokenKind::kKeyword) {
    a_.keywords.push_back(
        {{At(spans().keywordStart), At(spans().keywordEnd)}, reader_->keyword(), Current()});
  }
  const char* line = reader_->lineText();
  // Blanks after the argument stay unpainted; the ignored token runs from the first other byte to
  // the end of the text.
  size_t rest = spans().argumentEnd;
  while (rest < textLength_ && isBlank(static_cast<unsigned char>(line[rest]))) ++rest;
  EmitLine(rest, textLength_, TokenKind::kIgnored);
}

// The parsed value is dropped: parsing only decides between an invalid argument, painted whole,
// and a number.
void Analyzer::NumberArgument(int base) {
  size_t n = ArgumentLength();
  if (n == 0) return;
  uint16_t value = 0;
  if (parseUnsigned(reader_->argument(), base, &value) != status::kOk) {
    EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kInvalid);
    return;
  }
  // An accepted argument may go on after its digits. With 5 bytes of which 2 are digits, bytes 0
  // to 2 are painted as a number and 2 to 5 as ignored.
  size_t digits = NumberLength(reader_->argument(), base, false);
  EmitLine(Src(0), SrcEnd(0, digits), TokenKind::kNumber);
  if (digits < n) EmitLine(Src(digits), SrcEnd(digits, n), TokenKind::kIgnored);
}

// Splits the range [from, to) of the line into string pieces and escapes. `text` is the same
// stretch as the reader holds it, and may leave out quotes that the range includes. With `text`
// "AB<10>C", `from` 4, `first` 5 and `to` 13, the string pieces are 4 to 7 and 11 to 13, and the
// escape is 7 to 11.
void Analyzer::EscapedString(const char* text, size_t from, size_t to, size_t first) {
  // SIZE_MAX marks `text` as the statement's argument, whose bytes Src maps to the line. Any other
  // `first` is the line offset of text[0], with the rest following byte for byte.
  auto src = [&](size_t i) { return first == SIZE_MAX ? Src(i) : first + i; };
  size_t n = std::strlen(text);
  size_t piece = from;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] != '<') continue;
    const char* close = std::strchr(text + i + 1, '>');
    // Without a '>' the remainder up to `to` is invalid and the scan ends. Escapes found earlier
    // in the text stay recorded.
    if (close == nullptr) {
      EmitLine(piece, src(i), TokenKind::kString);
      EmitLine(src(i), to, TokenKind::kInvalid);
      return;
    }
    size_t j = static_cast<size_t>(close - text);
    EmitLine(piece, src(i), TokenKind::kString);
    EmitLine(src(i), src(j) + 1, TokenKind::kEscape);
    a_.escapes.push_back({{At(src(i)), At(src(j) + 1)}, parseByteValue(text + i + 1) & 0xFF});
    piece = src(j) + 1;
    // The loop's own increment then steps past the '>', so a '<' inside an escape never starts
    // another.
    i = j;
  }
  EmitLine(piece, to, TokenKind::kString);
}

void Analyzer::CommandArgument() {
  EscapedString(reader_->argument(), spans().argumentStart, spans().argumentEnd, SIZE_MAX);
}

// `start` and `end` index the argument, not the line; Src and SrcEnd map them to it. An empty name
// leaves neither token nor entry, while an invalid one is still entered among the names.
void Analyzer::NameReference(size_t start, size_t end, Context expected, bool valid) {
  Span span{At(Src(start)), At(SrcEnd(start, end))};
  if (span.end == span.start) return;
  Emit(span.start, span.end, valid ? TokenKind::kBlockName : TokenKind::kInvalid);
  a_.names.push_back({std::string(reader_->argument() + start, end - start), span, expected, false,
                      spans().quoted});
}

// A negative value makes the whole item invalid. Otherwise the digits are a number, and what
// adjoins them up to the first blank is ignored; text after that blank gets no token here.
void Analyzer::ByteItem(const char* p, const char* end) {
  int value = parseByteValue(p);
  size_t digits = NumberLength(p, 10, true);
  if (value < 0) {
    EmitLine(Offset(p), Offset(end), TokenKind::kInvalid);
    return;
  }
  EmitLine(Offset(p), Offset(p) + digits, TokenKind::kNumber);
  const char* rest = p + digits;
  while (rest < end && !isBlank(static_cast<unsigned char>(*rest))) ++rest;
  EmitLine(Offset(p) + digits, Offset(rest), TokenKind::kIgnored);
}

void Analyzer::pairRead(BlockKind block, const TablePair& pair) {
  // LendLines copies the tokens, widths and translations of lent lines, so painting them here too
  // would enter them twice.
  if (!recording_ || lent_) return;
  // The code ends in a NUL where the line has its colon, so its end is also the colon's offset.
  const char* colon = pair.code + std::strlen(pair.code);
  if (pair.repeated) {
    // The compiler reports the byte and skips the rest of the line.
    EmitLine(Offset(pair.code), Offset(colon), TokenKind::kInvalid);
    EmitLine(Offset(colon), Offset(colon) + 1, TokenKind::kOperator);
    EmitLine(Offset(colon) + 1, textLength_, TokenKind::kIgnored);
    return;
  }
  ByteItem(pair.code, colon);
  EmitLine(Offset(colon), Offset(colon) + 1, TokenKind::kOperator);
  if (pair.value == nullptr) return;
  // `valueAt` is one past the opening quote. Starting one byte earlier puts the quote in the first
  // string piece, while `first` still maps the value's own bytes.
  if (block == BlockKind::kTranslates && pair.quoted) {
    // The value is a copy of the text inside the quotes, which lies from `valueAt` on.
    size_t open = pair.valueAt - 1u;
    EscapedString(pair.value, open, Offset(reader_->cursor()), pair.valueAt);
    std::string bytes;
    // The painting above stands either way; a translation is recorded only for a valid code whose
    // escapes are all closed.
    if (pair.codeValue >= 0 && DecodeValue(pair.value, &bytes)) {
      a_.translations.push_back({{At(Offset(pair.code)), At(Offset(reader_->cursor()))},
                                 pair.codeValue,
                                 std::move(bytes)});
    }
    return;
  }
  const char* word = reader_->lineText() + pair.valueAt;
  const char* wordEnd = word + std::strlen(word);
  // A width whose code is invalid has no byte to belong to, so its value is painted invalid and
  // not recorded. This return also keeps a negative code from the narrowing to uint8_t below.
  if (block == BlockKind::kWidths && pair.codeValue < 0) {
    EmitLine(Offset(word), Offset(wordEnd), TokenKind::kInvalid);
    return;
  }
  ByteItem(word, wordEnd);
  int value = parseByteValue(word);
  // An unquoted value translates to a single byte: 65 gives the one-byte string "A".
  if (block == BlockKind::kTranslates && pair.codeValue >= 0 && value >= 0) {
    a_.translations.push_back({{At(Offset(pair.code)), At(Offset(wordEnd))},
                               pair.codeValue,
                               std::string(1, static_cast<char>(value))});
  }
  if (block == BlockKind::kWidths) {
    int width = parseByteValue(word);
    a_.widths.push_back(WidthPairCodec::Pack(
        {TokenSpan::Of(At(Offset(pair.code)), At(Offset(wordEnd))),
         static_cast<uint8_t>(pair.codeValue), static_cast<uint8_t>(width & 0xFF)}));
  }
}

}  // namespace wdc::lsp
