// Painting a line's bytes as tokens: the keyword of a statement and its argument as the
// statement's block reads it, and the pairs of a table as the compiler cut them out.
#include <cstdint>

#include "base/chars.h"
#include "base/keywords.h"
#include "base/status.h"
#include "lsp/analyzer.h"
#include "source/values.h"

namespace wdc::lsp {
namespace {

// Length of the number at the start of `text` as the value readers take it.
size_t NumberLength(const char* text, int base, bool sign) {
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

}  // namespace

void Analyzer::KeywordToken(TokenKind kind, bool block) {
  EmitLine(spans().keywordStart, spans().keywordEnd, kind);
  if (block && a_.tokens.size() > lineTokens_ &&
      a_.tokens.back().span.start == At(spans().keywordStart)) {
    a_.tokens.back().block = true;
  }
  if (kind == TokenKind::kKeyword) {
    a_.keywords.push_back(
        {{At(spans().keywordStart), At(spans().keywordEnd)}, reader_->keyword(), Current()});
  }
  const char* line = reader_->line();
  size_t rest = spans().argumentEnd;
  while (rest < textLength_ && isBlank(static_cast<unsigned char>(line[rest]))) ++rest;
  EmitLine(rest, textLength_, TokenKind::kIgnored);
}

// The argument of a statement its block takes, as that block reads it. Block names come
// with the walk's lookups of them (blockLookedUp), and a width is settled by them or by
// the error that refuses it.
void Analyzer::Argument(BlockKind block, int index) {
  switch (block) {
    case BlockKind::kCommands:
      if (reader_->keywordIs("FLAGS")) {
        NumberArgument(16);
      } else if (index < commands_keyword::kFirstSlotKeyword) {  // USE_DYL, HP_PCL_COMPATIBLE
        IgnoreArgument();
      } else {
        CommandArgument();
      }
      return;
    case BlockKind::kModel:
      switch (index) {
        case model_keyword::kTypeface:
          return;
        case model_keyword::kFlags:
          return NumberArgument(16);
        case model_keyword::kName:
          return PlainString();
        case model_keyword::kLandscapeAvailable:
        case model_keyword::kMinXIsDotsPerInch:
          return IgnoreArgument();
        default:
          return NumberArgument(10);
      }
    case BlockKind::kTypeface:
      switch (index) {
        case typeface_keyword::kTfFlags:
          return NumberArgument(16);
        case typeface_keyword::kTfName:
          return PlainString();
        case typeface_keyword::kTfType: {
          bool known = kTypefaceClassList.find(reader_->argument()) != status::kNotFound;
          return EmitLine(spans().argumentStart, spans().argumentEnd,
                          known ? TokenKind::kTypefaceClass : TokenKind::kInvalid);
        }
        case typeface_keyword::kTfTranslate:
          return;
        default:
          return IgnoreArgument();
      }
    case BlockKind::kFont:
      switch (index) {
        case font_keyword::kFCommand:
          return CommandArgument();
        case font_keyword::kFWidth:
        case font_keyword::kFWidthBold:
        case font_keyword::kFWidthItalic:
        case font_keyword::kFWidthBoldItalic: {
          // A number, unless the typeface is proportional (kNeedWidthTable repaints it).
          uint16_t field = 0;
          if (reader_->readWidthArgument(&field) == status::kOk) NumberArgument(10);
          return;
        }
        default:
          return NumberArgument(10);
      }
    default:
      return;
  }
}

void Analyzer::NumberArgument(int base) {
  size_t n = ArgumentLength();
  if (n == 0) return;
  uint16_t value = 0;
  if (parseUnsigned(reader_->argument(), base, &value) != status::kOk) {
    EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kInvalid);
    return;
  }
  size_t digits = NumberLength(reader_->argument(), base, false);
  EmitLine(Src(0), SrcEnd(0, digits), TokenKind::kNumber);
  if (digits < n) EmitLine(Src(digits), SrcEnd(digits, n), TokenKind::kIgnored);
}

void Analyzer::EscapedString(const char* text, size_t from, size_t to, size_t first) {
  auto src = [&](size_t i) { return first == SIZE_MAX ? Src(i) : first + i; };
  size_t n = std::strlen(text);
  size_t piece = from;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] != '<') continue;
    const char* close = std::strchr(text + i + 1, '>');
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
    i = j;
  }
  EmitLine(piece, to, TokenKind::kString);
}

void Analyzer::CommandArgument() {
  EscapedString(reader_->argument(), spans().argumentStart, spans().argumentEnd, SIZE_MAX);
}

void Analyzer::NameReference(size_t start, size_t end, Context expected, bool valid) {
  Span span{At(Src(start)), At(SrcEnd(start, end))};
  if (span.end == span.start) return;
  Emit(span.start, span.end, valid ? TokenKind::kBlockName : TokenKind::kInvalid);
  a_.names.push_back({std::string(reader_->argument() + start, end - start), span, expected, false,
                      spans().quoted});
}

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
  if (!recording_) return;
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
  if (block == BlockKind::kTranslates && pair.quoted) {
    // The value is a copy of the text inside the quotes, which lies from `valueAt` on.
    size_t open = pair.valueAt - 1u;
    EscapedString(pair.value, open, Offset(reader_->cursor()), pair.valueAt);
    return;
  }
  const char* word = reader_->line() + pair.valueAt;
  const char* wordEnd = word + std::strlen(word);
  if (block == BlockKind::kWidths && pair.codeValue < 0) {
    EmitLine(Offset(word), Offset(wordEnd), TokenKind::kInvalid);
    return;
  }
  ByteItem(word, wordEnd);
  if (block == BlockKind::kWidths) {
    int width = parseByteValue(word);
    a_.widths.push_back(
        {{At(Offset(pair.code)), At(Offset(wordEnd))}, pair.codeValue, width & 0xFF});
  }
}

}  // namespace wdc::lsp
