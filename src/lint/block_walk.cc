// The walk through each kind of block, in the order and with the readers the compiler uses.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/chars.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/statement_loop.h"
#include "lint/source_walk.h"
#include "lint/warning_list.h"
#include "output/record_format.h"
#include "source/values.h"

namespace wdc::lint {
namespace {

// Keyword indexes, looked up in the compiler's own tables.
struct Keys {
  int commandsFlags = kCommandsKeywords.find("FLAGS");
  int firstSlot = kCommandsKeywords.find("RESET");
  int modelTypeface = kModelKeywords.find("TYPEFACE");
  int modelFlags = kModelKeywords.find("FLAGS");
  int modelName = kModelKeywords.find("NAME");
  int modelMinX = kModelKeywords.find("MIN_X");
  int tfFlags = kTypefaceKeywords.find("FLAGS");
  int tfProportional = kTypefaceKeywords.find("PROPORTIONAL");
  int tfScaled = kTypefaceKeywords.find("SCALED");
  int tfName = kTypefaceKeywords.find("NAME");
  int tfType = kTypefaceKeywords.find("TYPE");
  int tfTranslate = kTypefaceKeywords.find("TRANSLATE");
  int tfFont = kTypefaceKeywords.find("FONT");
  int fHeight = kFontKeywords.find("HEIGHT");
  int fHeightMax = kFontKeywords.find("HEIGHT_MAX");
  int fHeightDelta = kFontKeywords.find("HEIGHT_DELTA");
  int fWidthScale = kFontKeywords.find("WIDTH_SCALE");
  int fCommand = kFontKeywords.find("COMMAND");
  int fFont = kFontKeywords.find("FONT");
};
// The indexes are looked up once, on the first call, and every later walk shares them.
const Keys& K() {
  static const Keys keys;
  return keys;
}

// Counts the words up to the empty one that ends the table, then takes off those before RESET.
// RESET and each word after it is one command slot, so a keyword added after RESET gets a slot
// without a change here.
int CommandSlots() {
  int n = 0;
  while (kCommandsKeywords.words[n][0] != 0) ++n;
  return n - K().firstSlot;
}

}  // namespace

void SourceWalk::commandsBlock() {
  ++blocks_[kCommandsBlock];
  sawCommands_ = true;
  checkStatement(Argument::kNone);
  // Recorded before the first next(), while the reader still stands on the opening line that
  // keywordRange() describes.
  open_.push_back(OpenBlock{kCommandsBlock, keywordRange()});
  std::vector<Location> given(static_cast<size_t>(CommandSlots()));
  while (next()) {
    int index = split(kCommandsKeywords);
    if (index == kCloseIndex) {
      checkStatement(Argument::kNone);
      break;
    }
    if (index == status::kNotFound) {
      checkInside();
      continue;
    }
    // Word 0 passes without a check; without this test it would fall through to the branch for
    // keywords that take no argument.
    if (index == 0) continue;
    if (index == K().commandsFlags) {
      checkStatement(Argument::kHex);
      continue;
    }
    if (index < K().firstSlot) {
      checkStatement(Argument::kNone);
      continue;
    }
    checkStatement(Argument::kCommand);
    // RESET is slot 0, the word after it slot 1. The tests above have sent away every index below
    // firstSlot, so the subtraction cannot go negative.
    Location& before = given[static_cast<size_t>(index - K().firstSlot)];
    if (before.line != 0) {
      warn(warn::kDuplicateCommand, keywordRange(),
           std::string(reader_.keyword()) + " is given again: the command of line " +
               std::to_string(before.line) + " is dropped",
           {Note{before, "given first here"}});
    }
    before = keywordRange();
  }
  open_.pop_back();
}

void SourceWalk::modelBlock() {
  ++blocks_[kModelBlock];
  checkStatement(Argument::kNone);
  open_.push_back(OpenBlock{kModelBlock, keywordRange()});
  KeywordSet given;
  for (int index; (index = nextStatement(kModelKeywords, given, K().modelName)) != kBlockEnd;) {
    if (index == K().modelTypeface) {
      typefaceList();
    } else if (index == K().modelFlags) {
      checkStatement(Argument::kHex);
    } else if (index == K().modelName) {
      checkStatement(Argument::kText);
      if (reader_.argument()[0] == 0) {
        warn(warn::kEmptyName, keywordRange(), "empty NAME: the model has no name");
      }
    } else if (index >= K().modelMinX) {
      // MIN_X and every keyword after it in the model table take a number. A keyword of another
      // kind added there needs its own test ahead of this branch.
      checkStatement(Argument::kNumber);
    } else {
      checkStatement(Argument::kNone);
    }
  }
  open_.pop_back();
}

// The pieces between the commas of a model's TYPEFACE line, each a typeface's name.
void SourceWalk::typefaceList() {
  checkStatement(Argument::kName);
  const StatementParts& p = parts();
  const char* line = reader_.line();
  std::string text = reader_.argument();
  // Only blanks before the first piece are skipped. A blank after a comma stays in its piece, so
  // "A,B" and "A, B" give different second names.
  size_t start = static_cast<size_t>(skipBlanks(text.c_str()) - text.c_str());
  std::vector<std::string> seen;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string piece = text.substr(start, comma == std::string::npos ? comma : comma - start);
    // Positions in the argument are turned into positions in the line, since the warning's columns
    // count from the start of the line.
    Location where =
        here(ArgumentOffset(line, p, start), ArgumentOffset(line, p, start + piece.size()));
    // An empty piece has no bytes to point at, so its range is closed at its own start. It is
    // still passed to reference(), but never counts as a duplicate.
    if (piece.empty()) where.endColumn = where.column;
    reference(piece.c_str(), kTypefaceBlock, "TYPEFACE", where);
    if (!piece.empty() && std::find(seen.begin(), seen.end(), piece) != seen.end()) {
      warn(warn::kDuplicateTypeface, where,
           "'" + piece + "' is already in the list: the model lists the typeface twice");
    }
    // Repeats are added too, which does no harm: the search needs only one match, and a third
    // mention is reported like the second.
    seen.push_back(piece);
    if (comma == std::string::npos) break;
    // After a trailing comma, start equals the length of the text: for "A," it is 2. substr()
    // accepts that and gives an empty last piece, so the loop makes one more turn and then stops.
    start = comma + 1;
  }
}

void SourceWalk::typefaceBlock() {
  ++blocks_[kTypefaceBlock];
  checkStatement(Argument::kName);
  open_.push_back(OpenBlock{kTypefaceBlock, keywordRange()});
  // Bits gathered so far from FLAGS, PROPORTIONAL and SCALED. Their order against the FONT lines
  // matters, because each run of FONT blocks is read with the bits known when it starts.
  uint16_t flags = 0;
  Location firstFont;
  KeywordSet given;
  // A flag that governs how FONT blocks are read comes too late after them.
  auto late = [&](uint16_t bits) {
    // Only bits not set before can come too late: repeating PROPORTIONAL after the fonts changes
    // nothing and gives no warning. When one FLAGS value brings both bits late, only the
    // proportional one is reported.
    uint16_t fresh = static_cast<uint16_t>(bits & ~flags);
    if (firstFont.line != 0 && (fresh & format::kTypefaceProportional) != 0) {
      warn(warn::kLateFlag, keywordRange(),
           std::string(reader_.keyword()) +
               " makes the typeface proportional after its FONT blocks, which were read as "
               "monospaced",
           {Note{firstFont, "the FONT blocks start here"}});
    } else if (firstFont.line != 0 && (fresh & format::kTypefaceScaled) != 0) {
      warn(warn::kLateFlag, keywordRange(),
           std::string(reader_.keyword()) +
               " makes the typeface scaled after its FONT blocks, which were not checked for it",
           {Note{firstFont, "the FONT blocks start here"}});
    }
    // Bits are only ever added, so a later FLAGS 0 does not undo an earlier PROPORTIONAL.
    flags |= bits;
  };
  for (int index; (index = nextStatement(kTypefaceKeywords, given, K().tfFont)) != kBlockEnd;) {
    if (index == K().tfFlags) {
      checkStatement(Argument::kHex);
      uint16_t value = 0;
      // A value that cannot be read leaves the flags as they were.
      if (reader_.readHexArgument(&value) == status::kOk) late(value);
    } else if (index == K().tfProportional || index == K().tfScaled) {
      checkStatement(Argument::kNone);
      late(index == K().tfProportional ? format::kTypefaceProportional : format::kTypefaceScaled);
    } else if (index == K().tfName) {
      checkStatement(Argument::kText);
      if (reader_.argument()[0] == 0) {
        warn(warn::kEmptyName, keywordRange(), "empty NAME: the typeface has no name");
      }
    } else if (index == K().tfType) {
      checkStatement(Argument::kName);
    } else if (index == K().tfTranslate) {
      checkStatement(Argument::kName);
      reference(reader_.argument(), kTranslatesBlock, "TRANSLATE", argumentRange());
    } else if (index == K().tfFont) {
      if (firstFont.line == 0) firstFont = keywordRange();
      // Taken once for the whole run of FONT blocks. Typeface keywords are handled only in the
      // outer loop, so the flags cannot change until the run is over.
      bool proportional = (flags & format::kTypefaceProportional) != 0;
      checkStatement(Argument::kNone);
      open_.push_back(OpenBlock{kFontBlock, keywordRange()});
      // A FONT line inside a font ends that block and opens the next. fontBlock() then returns
      // true with the reader still on that line, so the loop replaces the open entry instead of
      // stacking another, and checks the line as an opening one.
      while (fontBlock(proportional)) {
        open_.back() = OpenBlock{kFontBlock, keywordRange()};
        checkStatement(Argument::kNone);
      }
      open_.pop_back();
    } else {
      checkStatement(Argument::kNone);
    }
  }
  open_.pop_back();
}

// One FONT block; true when a FONT line ended it.
bool SourceWalk::fontBlock(bool proportional) {
  // A font without HEIGHT is checked with the start height. A maximum or delta of 0 stands for not
  // given; maxAt.line tells a written HEIGHT_MAX 0 from a missing one.
  uint16_t height = format::kFontStartHeight, heightMax = 0, heightDelta = 0;
  Location maxAt, deltaAt;
  bool followed = false;
  KeywordSet given;
  for (int index; (index = nextStatement(kFontKeywords, given, -1)) != kBlockEnd;) {
    if (index == K().fFont) {
      followed = true;
      break;
    }
    if (index == K().fHeight || index == K().fHeightMax || index == K().fHeightDelta ||
        index == K().fWidthScale) {
      checkStatement(Argument::kNumber);
      uint16_t value = 0;
      // An unreadable number keeps the earlier value and its location, so the range check at the
      // end never works with a value that was not read. WIDTH_SCALE is checked as a number here
      // but plays no part in that check.
      if (reader_.readDecimalArgument(&value) != status::kOk) continue;
      if (index == K().fHeight) height = value;
      if (index == K().fHeightMax) heightMax = value, maxAt = keywordRange();
      if (index == K().fHeightDelta) heightDelta = value, deltaAt = keywordRange();
    } else if (index == K().fCommand) {
      checkStatement(Argument::kCommand);
      if (reader_.argument()[0] == 0) {
        warn(warn::kEmptyName, keywordRange(), "empty COMMAND: the font sends nothing");
      }
      // Only the first font command of the walk is kept, whichever typeface holds it.
      if (firstFontCommand_.line == 0) firstFontCommand_ = keywordRange();
    } else {
      // One of the widths: a number for a monospaced typeface, a WIDTHS name otherwise.
      uint16_t value = 0;
      // The parse serves only to tell a number from a name. Together with the typeface's flag it
      // picks the reading, which is why the flag has to be known before the FONT block starts.
      bool isNumber = parseUnsigned(reader_.argument(), 10, &value) == status::kOk;
      if (proportional && !isNumber) {
        checkStatement(Argument::kName);
        reference(reader_.argument(), kWidthsBlock, reader_.keyword(), argumentRange());
      } else if (!proportional && isNumber) {
        checkStatement(Argument::kNumber);
        // The stored width is the low byte: 300 becomes 300 & 0xFF, which is 44.
        if (value > 0xFF) {
          warn(warn::kWidthWraps, argumentRange(),
               std::string(reader_.keyword()) + " " + std::to_string(value) + " is stored as " +
                   std::to_string(value & 0xFF) + ": a width is at most 255");
        }
      }
    }
  }

  if (heightDelta != 0 && heightMax < height) {
    // The count is worked out in 16 bits, so a negative span wraps. With HEIGHT 12, HEIGHT_MAX 10
    // and HEIGHT_DELTA 2 the span is 65534, and 65534 / 2 + 1 gives 32768 sizes. With HEIGHT_MAX
    // 11 and a delta of 1, the sum of 65536 wraps to 0. Keep both casts, or the warning states
    // another count.
    uint16_t span = static_cast<uint16_t>(heightMax - height);
    int sizes = static_cast<uint16_t>(span / heightDelta + 1);
    // Without HEIGHT_MAX the maximum is still 0 and lies below any other height, so that case
    // arrives here too. It has no HEIGHT_MAX line to point at; the delta's location is set,
    // because the delta is not 0.
    if (maxAt.line != 0) {
      warn(warn::kHeightRange, maxAt,
           "HEIGHT_MAX " + std::to_string(heightMax) + " is below HEIGHT " +
               std::to_string(height) + ": the font counts " + std::to_string(sizes) + " sizes");
    } else {
      warn(warn::kHeightRange, deltaAt,
           "HEIGHT_DELTA without HEIGHT_MAX: the font counts " + std::to_string(sizes) + " sizes");
    }
  } else if (heightDelta != 0 && (heightMax - height) % heightDelta != 0) {
    // The last size that whole steps reach: HEIGHT 10, HEIGHT_MAX 15 and HEIGHT_DELTA 2 give 10 +
    // 5 / 2 * 2, which is 14. A remainder means the maximum is above the height, hence was
    // written, so maxAt is set.
    int top = height + (heightMax - height) / heightDelta * heightDelta;
    warn(warn::kHeightRange, maxAt,
         "HEIGHT_MAX " + std::to_string(heightMax) + " is not reached: the sizes run from " +
             std::to_string(height) + " to " + std::to_string(top) + " in steps of " +
             std::to_string(heightDelta));
  } else if (heightDelta == 0 && maxAt.line != 0 && heightMax != height) {
    warn(warn::kHeightRange, maxAt,
         "HEIGHT_MAX without HEIGHT_DELTA is ignored: the font has one size");
  }
  return followed;
}

void SourceWalk::widthsBlock() {
  ++blocks_[kWidthsBlock];
  checkStatement(Argument::kName);
  open_.push_back(OpenBlock{kWidthsBlock, keywordRange()});
  // Kept across the lines of one block and cleared for the next, so a code counts as given only
  // within its own table.
  uint8_t widths[format::kWidthTableSize] = {};
  while (next()) {
    if (split(kWidthsKeywords) == kCloseIndex) {
      checkStatement(Argument::kNone);
      break;
    }
    checkInside();
    // A pair without its colon ends the block just as the closing line does; the lines after it
    // are no longer read as widths.
    if (!widthPairs(widths)) break;
  }
  open_.pop_back();
}

// The pairs of one line, read as the compiler reads them; false when the block ends.
bool SourceWalk::widthPairs(uint8_t* widths) {
  SourceReader& r = reader_;
  char* line = r.line();
  uint32_t length = static_cast<uint32_t>(std::strlen(line));  // before the scanners cut it
  for (;;) {
    r.setCursor(skipBlanks(r.cursor()));
    if (*r.cursor() == 0) return true;
    uint32_t itemAt = static_cast<uint32_t>(r.cursor() - line);
    char* item = nullptr;
    if (r.nextItemBefore(':', &item) != status::kOk) {
      // The range runs from the start of the faulty item to the end of the line, using the length
      // measured at the start. errorAt() may give no finding, and then there is nothing to narrow.
      Finding* e = errorAt(line_, "Missing delimiter");
      if (e != nullptr) e->where = here(itemAt, length);
      return false;
    }
    int code = parseByteValue(item);
    checkNumber(item, 10, true, itemAt, "the code");
    char* word = nullptr;
    if (code < 0) {
      // The word after a bad code is still consumed, so that the next turn starts at the following
      // pair and does not take this width for a code.
      r.nextWord(&word);
      continue;
    }
    // A code that already has a width ends the line but not the block: in "65:10 65:12 66:9", code
    // 66 gets nothing. A width of 0 looks the same as none, so a later pair for that code is read
    // normally.
    if (widths[code] != 0) return true;
    // Measured before nextWord() moves the cursor past the word.
    uint32_t wordAt = static_cast<uint32_t>(skipBlanks(r.cursor()) - line);
    r.nextWord(&word);
    int width = parseByteValue(word);
    // Only the low byte is kept, as the table holds bytes; a result of -1 would be stored as 255
    // and count as a width given.
    widths[code] = static_cast<uint8_t>(width & 0xFF);
    checkNumber(word, 10, true, wordAt, "the width");
  }
}

void SourceWalk::translatesBlock() {
  ++blocks_[kTranslatesBlock];
  checkStatement(Argument::kName);
  open_.push_back(OpenBlock{kTranslatesBlock, keywordRange()});
  // One place per byte value, emptied for each block: the same code in two tables is no duplicate.
  translated_.assign(256, Location{});
  while (next()) {
    if (split(kTranslatesKeywords) == kCloseIndex) {
      checkStatement(Argument::kNone);
      break;
    }
    checkInside();
    if (!translatePairs()) break;
  }
  open_.pop_back();
}

// A backslash that looks like an escape of another language: a translation stores it as written.
static bool LooksLikeEscape(const char* p) {
  // A backslash at the very end of the string is followed by the terminating zero, which matches
  // nothing below.
  char c = p[1];
  return c == 'x' || c == 'X' || c == 'e' || c == 'n' || c == 'r' || c == 't' ||
         (c >= '0' && c <= '9');
}

bool SourceWalk::translatePairs() {
  SourceReader& r = reader_;
  auto translated = [&](const char* item, uint32_t itemAt) {
    int code = parseByteValue(item);
    if (code < 0) return;
    // The range covers one sign and the digits after it, so for an item "+65x" it marks "+65".
    const char* end = item + (*item == '+' || *item == '-');
    while (*end >= '0' && *end <= '9') ++end;
    Location where = here(itemAt, itemAt + static_cast<uint32_t>(end - item));
    Location& before = translated_[static_cast<size_t>(code)];
    if (before.line != 0) {
      warn(warn::kDuplicateTranslation, where,
           "the code " + std::to_string(code) +
               " is translated again: the table keeps both entries, in this order",
           {Note{before, "first translated here"}});
    } else {
      // Unlike a command slot, the first place is kept, so the note on a third translation still
      // points at the first one.
      before = where;
    }
  };
  char* line = r.line();
  uint32_t length = static_cast<uint32_t>(std::strlen(line));  // before the scanners cut it
  r.setCursor(skipBlanks(r.cursor()));
  while (*r.cursor() != 0) {
    uint32_t itemAt = static_cast<uint32_t>(r.cursor() - line);
    char* item = nullptr;
    if (r.nextItemBefore(':', &item) != status::kOk) {
      Finding* e = errorAt(line_, "Missing delimiter");
      if (e != nullptr) e->where = here(itemAt, length);
      return false;
    }
    checkNumber(item, 10, true, itemAt, "the code");
    translated(item, itemAt);
    if (*r.cursor() == '"') {
      uint32_t quoteAt = static_cast<uint32_t>(r.cursor() - line);
      // Looked for before scanQuoted() moves the cursor past the string.
      bool closed = std::strchr(r.cursor() + 1, '"') != nullptr;
      char value[SourceReader::kLineLength + 1];
      r.scanQuoted(value);
      // Byte i of value stands at valueAt + i in the line; the warnings below rely on this to find
      // their columns.
      uint32_t valueAt = quoteAt + 1;
      if (!closed) {
        warn(warn::kUnclosedQuote, here(quoteAt, quoteAt + 1),
             "the double quote is never closed: the string runs to the end of the line");
      }
      for (const char* b = std::strchr(value, '\\'); b != nullptr; b = std::strchr(b + 1, '\\')) {
        if (!LooksLikeEscape(b)) continue;
        uint32_t at = valueAt + static_cast<uint32_t>(b - value);
        warn(warn::kBackslash, here(at, at + 2),
             "a backslash is stored as written in a translation: write a byte as <n>");
        // One warning is enough for a string, however many such backslashes it holds.
        break;
      }
      checkEscapes(value, [&](size_t i) { return valueAt + static_cast<uint32_t>(i); });
    } else {
      uint32_t wordAt = static_cast<uint32_t>(skipBlanks(r.cursor()) - line);
      char* word = nullptr;
      r.nextWord(&word);
      checkNumber(word, 10, true, wordAt, "the value");
    }
    // Blanks at the end of the line are passed here, so that the loop's test sees the end and does
    // not look for another item.
    r.setCursor(skipBlanks(r.cursor()));
  }
  return true;
}

}  // namespace wdc::lint
