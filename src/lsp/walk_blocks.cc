// The walk through each kind of block: a line at a time, each statement read as the block's
// compiler reads it.
#include <bitset>
#include <cstring>

#include "base/chars.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "lsp/walker.h"

namespace wdc::lsp {

// No set of given keywords is kept here, unlike in the other blocks, so a repeated command is
// treated like the first. The block counts as closed only when its closing keyword is read, not
// when the lines run out.
void Walker::CommandsBlock(Block& block) {
  while (NextLine()) {
    int index = reader_.splitStatement(kCommandsKeywords);
    if (index == kCloseIndex) {
      KeywordToken(TokenKind::kKeyword, true);
      return Close(block, true);
    }
    if (index == 0) continue;
    // An unknown keyword costs only its own line: the walk stays in the block and goes on with the
    // next one.
    if (index == status::kNotFound) {
      KeywordToken(TokenKind::kInvalid);
      IgnoreArgument();
      continue;
    }
    KeywordToken(TokenKind::kKeyword);
    if (Is("FLAGS")) {
      NumberArgument(16);
    } else if (Is("USE_DYL") || Is("HP_PCL_COMPATIBLE")) {
      IgnoreArgument();
    } else {
      CommandArgument();
    }
  }
  Close(block, false);
}

void Walker::ModelBlock(Block& block) {
  KeywordSet given;
  int nameIndex = kModelKeywords.find("NAME");
  for (;;) {
    int index = NextStatement(kModelKeywords, given, nameIndex);
    // Any negative index ends the block, but only kClosed means that its closing statement was
    // found.
    if (index < 0) return Close(block, index == kClosed);
    if (Is("TYPEFACE")) {
      TypefaceList();
    } else if (Is("FLAGS")) {
      NumberArgument(16);
    } else if (Is("NAME")) {
      PlainString();
    } else if (Is("LANDSCAPE_AVAILABLE") || Is("MIN_X_IS_DOTS_PER_INCH")) {
      IgnoreArgument();
    } else {
      NumberArgument(10);
    }
  }
}

void Walker::TypefaceList() {
  const char* text = reader_.argument();
  size_t n = ArgumentLength();
  // `piece` and `end` are offsets in the argument, which Src turns into offsets for the token. For
  // "A,B" the pieces are [0, 1) and [2, 3), with the operator at 1. The last piece has no comma
  // and runs to the argument's end.
  size_t piece = static_cast<size_t>(skipBlanks(text) - text);
  for (;;) {
    const char* comma = std::strchr(text + piece, ',');
    size_t end = comma ? static_cast<size_t>(comma - text) : n;
    NameReference(piece, end, Context::kTypeface);
    if (comma == nullptr) return;
    EmitLine(Src(end), Src(end) + 1, TokenKind::kOperator);
    piece = end + 1;
  }
}

void Walker::TypefaceBlock(Block& block) {
  KeywordSet given;
  int fontIndex = kTypefaceKeywords.find("FONT");
  uint16_t flags = 0;
  for (;;) {
    int index = NextStatement(kTypefaceKeywords, given, fontIndex);
    if (index < 0) return Close(block, index == kClosed);
    if (Is("FLAGS")) {
      uint16_t value = 0;
      // The bits of several FLAGS statements add up, and an argument that cannot be read leaves
      // them as they were. Bit 0 is the one PROPORTIONAL sets too.
      if (reader_.readHexArgument(&value) == status::kOk) flags |= value;
      NumberArgument(16);
    } else if (Is("PROPORTIONAL")) {
      flags |= 1;
      IgnoreArgument();
    } else if (Is("NAME")) {
      PlainString();
    } else if (Is("TYPE")) {
      bool known = kTypefaceClassList.find(reader_.argument()) != status::kNotFound;
      EmitLine(spans().argumentStart, spans().argumentEnd,
               known ? TokenKind::kTypefaceClass : TokenKind::kInvalid);
    } else if (Is("TRANSLATE")) {
      NameReference(0, ArgumentLength(), Context::kTranslates);
    } else if (Is("FONT")) {
      MarkBlockKeyword();
      IgnoreArgument();
      // The fonts get the flags as they stand now, so a PROPORTIONAL further down does not reach
      // them. After a run that was closed, the loop goes on with the typeface's own statements.
      if (!FontRun(block, (flags & 1) != 0)) return Close(block, false);
    } else {
      IgnoreArgument();
    }
  }
}

// The FONT blocks of one run; false when the source ended in it.
bool Walker::FontRun(Block& typeface, bool proportional) {
  // Each turn starts with a FONT keyword already read, by TypefaceBlock or by the FontBlock call
  // of the turn before. Its spans have to be taken before FontBlock reads the next statement over
  // them.
  for (;;) {
    Block font;
    font.kind = Context::kFont;
    font.keyword = font.nameSpan = {At(spans().keywordStart), At(spans().keywordEnd)};
    font.firstLine = lineNumber_;
    Context outer = context_;
    context_ = Context::kFont;
    int end = FontBlock(proportional);
    context_ = outer;
    Close(font, end != kEnded);
    // The line just read is the FONT of the next block, so this one ends a line earlier.
    if (end == kFollowed) font.lastLine -= 1;
    typeface.fonts.push_back(std::move(font));
    if (end != kFollowed) return end == kClosed;
  }
}
// Returns kFollowed when another FONT starts, otherwise the negative index that ended the block.
// `given` is new for each font, so the next one starts with no keyword given.
int Walker::FontBlock(bool proportional) {
  KeywordSet given;
  for (;;) {
    int index = NextStatement(kFontKeywords, given, -1);
    if (index < 0) return index;
    if (Is("FONT")) {
      MarkBlockKeyword();
      IgnoreArgument();
      return kFollowed;
    }
    if (Is("COMMAND")) {
      CommandArgument();
    } else if (Is("WIDTH") || Is("WIDTH_BOLD") || Is("WIDTH_ITALIC") || Is("WIDTH_BOLD_ITALIC")) {
      uint16_t field = 0;
      // An argument that reads as a number is one fixed width, which a proportional typeface
      // cannot take. Any other argument is taken as the name of a WIDTHS block.
      if (reader_.readWidthArgument(&field) == status::kOk) {
        if (proportional) {
          EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kInvalid);
        } else {
          NumberArgument(10);
        }
      } else if (proportional) {
        NameReference(0, ArgumentLength(), Context::kWidths);
      } else {
        NameReference(0, ArgumentLength(), Context::kWidths, false);
      }
    } else {
      NumberArgument(10);
    }
  }
}

// WIDTHS and TRANSLATES: every line but the closing one is read as pairs.
void Walker::PairsBlock(Block& block) {
  const KeywordTable& table = KeywordsOf(block.kind);
  // Kept across the lines, so that a byte repeated anywhere in a WIDTHS block is found.
  // TranslatePairs does not use it.
  std::bitset<256> given;
  while (NextLine()) {
    if (reader_.splitStatement(table) == kCloseIndex) {
      KeywordToken(TokenKind::kKeyword, true);
      return Close(block, true);
    }
    bool more = block.kind == Context::kWidths ? WidthPairs(given) : TranslatePairs();
    if (!more) return Close(block, false);  // a pair without colon ends the block
  }
  Close(block, false);
}

// A byte value of a pair in [p, end): its number and what the reader passes over.
int Walker::ByteItem(const char* p, const char* end) {
  // A negative value makes the whole item invalid. Otherwise the digits are the number and what
  // follows up to a blank is ignored: after a two-digit number, an x directly behind it is a token
  // of its own.
  int value = parseByteValue(p);
  size_t digits = NumberLength(p, 10, true);
  if (value < 0) {
    EmitLine(Offset(p), Offset(end), TokenKind::kInvalid);
  } else {
    EmitLine(Offset(p), Offset(p) + digits, TokenKind::kNumber);
    const char* rest = p + digits;
    while (rest < end && !isBlank(static_cast<unsigned char>(*rest))) ++rest;
    EmitLine(Offset(p) + digits, Offset(rest), TokenKind::kIgnored);
  }
  return value;
}

// The item before the next colon; false (the rest of the line invalid) when there is none.
bool Walker::Item(char** item, const char** colon) {
  // Kept from before the read, which moves the cursor, so that a failure can mark everything from
  // here on. After a success the cursor is just past the colon.
  char* before = skipBlanks(reader_.cursor());
  if (reader_.nextItemBefore(':', item) != status::kOk) {
    EmitLine(Offset(before), textLength_, TokenKind::kInvalid);
    return false;
  }
  *colon = reader_.cursor() - 1;
  return true;
}

// Returns true when the line is done with, also after a repeated byte, and false when a colon is
// missing, which makes PairsBlock end the block.
bool Walker::WidthPairs(std::bitset<256>& given) {
  for (;;) {
    reader_.setCursor(skipBlanks(reader_.cursor()));
    if (*reader_.cursor() == 0) return true;
    char* item = nullptr;
    const char* colon = nullptr;
    if (!Item(&item, &colon)) return false;
    int code = parseByteValue(item);
    if (code >= 0 && given[static_cast<size_t>(code)]) {
      // The compiler reports the byte and skips the rest of the line.
      EmitLine(Offset(item), Offset(colon), TokenKind::kInvalid);
      EmitLine(Offset(colon), Offset(colon) + 1, TokenKind::kOperator);
      EmitLine(Offset(colon) + 1, textLength_, TokenKind::kIgnored);
      return true;
    }
    ByteItem(item, colon);
    EmitLine(Offset(colon), Offset(colon) + 1, TokenKind::kOperator);
    char* word = nullptr;
    reader_.nextWord(&word);
    const char* wordEnd = word + std::strlen(word);
    // A width behind an invalid byte is not read as a number: it is marked invalid and no entry is
    // made, but the pairs after it are still read.
    int width = code < 0 ? -1 : ByteItem(word, wordEnd);
    if (code < 0) EmitLine(Offset(word), Offset(wordEnd), TokenKind::kInvalid);
    if (code >= 0) {
      // Only the low 8 bits count. A width of 0 leaves the byte open to be given again, while a
      // width of -1 is kept as 255 and marks it as given.
      given[static_cast<size_t>(code)] = (width & 0xFF) != 0;
      a_.widths.push_back({{At(Offset(item)), At(Offset(wordEnd))}, code, width & 0xFF});
    }
  }
}

bool Walker::TranslatePairs() {
  reader_.setCursor(skipBlanks(reader_.cursor()));
  while (*reader_.cursor() != 0) {
    char* item = nullptr;
    const char* colon = nullptr;
    if (!Item(&item, &colon)) return false;
    ByteItem(item, colon);
    EmitLine(Offset(colon), Offset(colon) + 1, TokenKind::kOperator);
    if (*reader_.cursor() == '"') {
      size_t open = Offset(reader_.cursor());
      char value[SourceReader::kLineLength + 1];
      reader_.scanQuoted(value);
      // Character i of the value lies i bytes past the opening quote's successor: with the quote
      // at 10, character 0 is at 11.
      EscapedString(value, open, Offset(reader_.cursor()),
                    [open](size_t i) { return open + 1 + i; });
    } else {
      char* word = nullptr;
      reader_.nextWord(&word);
      ByteItem(word, word + std::strlen(word));
    }
    // Blanks at the end of the line have to go before the loop's test, or they would be read as an
    // item without a colon.
    reader_.setCursor(skipBlanks(reader_.cursor()));
  }
  return true;
}

}  // namespace wdc::lsp
