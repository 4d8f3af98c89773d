// The checks of each kind of block, on the blocks, statements and pairs the walk reads.
#include <array>
#include <cstring>

#include "base/chars.h"
#include "base/keywords.h"
#include "base/status.h"
#include "lint/lint_observer.h"
#include "lint/warning_list.h"
#include "output/format_rules.h"
#include "source/values.h"

namespace wdc::lint {
namespace {

// Turns the events of the walk, such as a block's start and end, a statement, its argument or a
// pair, into lint warnings. On pass 1 blockStarted and blockEnded track just the open block and
// check for empty names; otherwise they keep a stack in open_. statementRead remembers a statement
// the block took, and argumentRead then sends it to the check for its block, so the two must come
// in that order. State about a typeface, font or table is reset when such a block starts, and lets
// a warning point back to an earlier line. Checks that need a whole block wait for blockEnded.
bool IsNamed(BlockKind kind) {
  return kind == BlockKind::kTypeface || kind == BlockKind::kTranslates ||
         kind == BlockKind::kWidths;
}

// A backslash that looks like an escape of another language: a translation stores it as
// written.
bool LooksLikeEscape(const char* p) {
  // For a backslash at the end of the string this is the closing zero, which matches nothing
  // below.
  char c = p[1];
  return c == 'x' || c == 'X' || c == 'e' || c == 'n' || c == 'r' || c == 't' ||
         (c >= '0' && c <= '9');
}

}  // namespace

void LintObserver::blockStarted(BlockKind kind) {
  // Drops a statement still waiting for its argument, so that it is not checked after the new
  // block has begun.
  taken_ = false;
  if (pass_ == 1) {
    firstOpen_ = kind;
    firstOpenWhere_ = keywordRange();
    if (IsNamed(kind) && reader_->argument()[0] == 0) {
      warn(warn::kEmptyName, keywordRange(), KindName(kind) + " block with an empty name");
    }
    return;
  }
  if (kind == BlockKind::kFont) {
    // Keeps the first FONT block since the typeface began; lateFlag uses a nonzero line as the
    // sign that one was read.
    if (firstFont_.line == 0) firstFont_ = keywordRange();
    // Fixed from the flags seen so far: a flag given after this point does not change how this
    // font is checked.
    proportional_ = (typefaceFlags_ & format::kTypefaceProportional) != 0;
    font_ = FontSizes{};
    // A HEIGHT_MAX in a block without a HEIGHT is compared with this starting height.
    font_.height = format::kFontStartHeight;
    open_.push_back(OpenBlock{kind, keywordRange()});
    return;
  }
  // FONT blocks have returned above and are not counted here.
  ++blocks_[static_cast<int>(kind)];
  open_.push_back(OpenBlock{kind, keywordRange()});
  switch (kind) {
    case BlockKind::kCommands:
      sawCommands_ = true;
      commandGiven_.assign(commands_keyword::kSlotKeywordCount, Location{});
      break;
    case BlockKind::kTypeface:
      typefaceFlags_ = 0;
      firstFont_ = Location{};
      break;
    case BlockKind::kTranslates:
      translated_.assign(256, Location{});
      break;
    case BlockKind::kWidths:
      spaceHasWidth_ = false;
      // Kept because the name is needed at the end of the block, when the reader has moved on to
      // other lines.
      tableName_ = reader_->argument();
      break;
    default:
      break;
  }
}

void LintObserver::blockEnded(BlockKind kind) {
  if (pass_ == 1) {
    firstOpen_ = BlockKind::kTopLevel;
    return;
  }
  // Runs while font_ still holds the sizes of this block; the next FONT block resets them.
  if (kind == BlockKind::kFont) fontSummary();
  if (kind == BlockKind::kWidths && !spaceHasWidth_ && !open_.empty()) {
    noSpaceWidth_.insert(tableName_);
  }
  // The test lets an end without a matching start pass without popping an empty stack.
  if (!open_.empty()) open_.pop_back();
}

void LintObserver::statementRead(BlockKind block, int index, StatementUse use) {
  taken_ = false;
  unknownIn_ = use == StatementUse::kUnknown ? block : BlockKind::kTopLevel;
  // A keyword the block knows is no sign of a missing closing line, so just unknown statements and
  // lines of pairs are looked at.
  if (use == StatementUse::kUnknown) checkInside();
  if (use != StatementUse::kTaken) return;
  if (block == BlockKind::kWidths || block == BlockKind::kTranslates) {
    checkInside();  // a line of pairs
    return;
  }
  taken_ = true;
  takenBlock_ = block;
  takenIndex_ = index;
}

// The checks of the statement's argument, as the compiler uses it, come first; then those
// of the statement the block took.
void LintObserver::argumentRead(ArgumentUse use) {
  // Runs for every argument, even when the statement was not taken by its block.
  checkStatement(use);
  if (!taken_) return;
  // Cleared so that one statement is checked once, even if another argument is read before the
  // next statement.
  taken_ = false;
  int index = takenIndex_;
  switch (takenBlock_) {
    case BlockKind::kCommands:
      commandsStatement(index);
      break;
    case BlockKind::kModel:
      modelStatement(index);
      break;
    case BlockKind::kTypeface:
      typefaceStatement(index);
      break;
    case BlockKind::kFont:
      fontStatement(index);
      break;
    default:
      break;
  }
}

void LintObserver::commandsStatement(int index) {
  using namespace commands_keyword;
  if (index == kFlags) undefinedFlags(format::kDefinedGlobalFlags);
  if (index < kFirstSlotKeyword) return;  // FLAGS, USE_DYL, HP_PCL_COMPATIBLE
  // Keywords from kFirstSlotKeyword on map to slots from 0 up; the return above keeps the index
  // from going negative.
  Location& before = commandGiven_[static_cast<size_t>(index - kFirstSlotKeyword)];
  if (before.line != 0) {
    warn(warn::kDuplicateCommand, keywordRange(),
         std::string(reader_->keyword()) + " is given again: the command of line " +
             std::to_string(before.line) + " is dropped",
         {Note{before, "given first here"}});
  }
  before = keywordRange();
}

void LintObserver::modelStatement(int index) {
  using namespace model_keyword;
  if (index == kTypeface) {
    listed_.clear();  // its pieces are looked up next
  } else if (index == kFlags) {
    undefinedFlags(format::kDefinedModelFlags);
  } else if (index == kName && reader_->argument()[0] == 0) {
    warn(warn::kEmptyName, keywordRange(), "empty NAME: the model has no name");
  } else if (index == kMinX || index == kMinY) {
    zeroValue("the model a step of 0");
  }
}

// A flag that governs how FONT blocks are read comes too late after them.
void LintObserver::lateFlag(uint16_t bits) {
  // Only bits not yet set can be late: a flag given before the fonts and repeated after them gives
  // no warning.
  uint16_t fresh = static_cast<uint16_t>(bits & ~typefaceFlags_);
  if (firstFont_.line != 0 && (fresh & format::kTypefaceProportional) != 0) {
    warn(warn::kLateFlag, keywordRange(),
         std::string(reader_->keyword()) +
             " makes the typeface proportional after its FONT blocks, which were read as "
             "monospaced",
         {Note{firstFont_, "the FONT blocks start here"}});
  } else if (firstFont_.line != 0 && (fresh & format::kTypefaceScaled) != 0) {
    warn(warn::kLateFlag, keywordRange(),
         std::string(reader_->keyword()) +
             " makes the typeface scaled after its FONT blocks, which were not checked for it",
         {Note{firstFont_, "the FONT blocks start here"}});
  }
  // Bits add up over the typeface, so a later FLAGS of 0 does not clear an earlier one here.
  typefaceFlags_ |= bits;
}

void LintObserver::typefaceStatement(int index) {
  using namespace typeface_keyword;
  switch (index) {
    case kTfFlags: {
      uint16_t value = 0;
      // A value that cannot be read leaves the known flags as they were.
      if (reader_->readHexArgument(&value) == status::kOk) lateFlag(value);
      undefinedFlags(format::kDefinedTypefaceFlags);
      break;
    }
    case kTfProportional:
    case kTfScaled:
      lateFlag(index == kTfProportional ? format::kTypefaceProportional : format::kTypefaceScaled);
      break;
    case kTfName: {
      std::string name = reader_->argument();
      if (name.empty()) {
        warn(warn::kEmptyName, keywordRange(), "empty NAME: the typeface has no name");
        break;
      }
      for (const TypefaceName& other : typefaceNames_) {
        if (other.name != name) continue;
        warn(warn::kDuplicateTypefaceName, argumentRange(),
             "the typeface of line " + std::to_string(other.where.line) + " has the name '" + name +
                 "' too: the user cannot tell them apart",
             {Note{other.where, "named here"}});
        // One warning is enough. The name is still added below, so a third typeface of that name
        // is again compared with the first.
        break;
      }
      typefaceNames_.push_back(TypefaceName{std::move(name), argumentRange()});
      break;
    }
    default:
      break;  // the others have no check of their own; a FONT block is checked as it is read
  }
}

void LintObserver::fontStatement(int index) {
  using namespace font_keyword;
  switch (index) {
    case kFFont:
      break;  // the next FONT block
    case kFHeight:
    case kFHeightMax:
    case kFHeightDelta:
    case kFWidthScale: {
      uint16_t value = 0;
      // An unreadable number is neither checked nor recorded, so fontSummary treats the keyword as
      // not given.
      if (reader_->readDecimalArgument(&value) != status::kOk) break;
      if (index == kFHeight) zeroValue("the font a height of 0");
      if (index == kFWidthScale && value == 0 && proportional_) {
        // Whether a scale of 0 matters depends on the order: before a width table its place and
        // mend are just noted, after one it is reported at once.
        if (!font_.tableSeen) {
          // A width table met later turns it into 1.
          font_.scaleZeroAt = argumentRange();
          font_.scaleMend = lineFix(parts().argumentBegin, parts().argumentEnd, "1");
        } else {
          warn(warn::kWidthScale, argumentRange(),
               "WIDTH_SCALE 0 after a width table scales the font's widths by 0");
        }
      }
      if (index == kFHeight) font_.height = value;
      // The place is stored with the value because fontSummary tells a HEIGHT_MAX that was given
      // from a missing one by its line.
      if (index == kFHeightMax) font_.heightMax = value, font_.maxAt = keywordRange();
      if (index == kFHeightDelta) font_.heightDelta = value, font_.deltaAt = keywordRange();
      break;
    }
    case kFCommand:
      if (reader_->argument()[0] == 0) {
        warn(warn::kEmptyName, keywordRange(), "empty COMMAND: the font sends nothing");
      }
      if (firstFontCommand_.line == 0) firstFontCommand_ = keywordRange();
      break;
    default: {
      // One of the widths: the number of a monospaced typeface lands in a byte.
      uint16_t value = 0;
      // In a proportional typeface the argument is not checked as a number here.
      if (proportional_ || parseUnsigned(reader_->argument(), 10, &value) != status::kOk) break;
      if (index == kFWidth && value == 0) {
        warn(warn::kZeroWidth, argumentRange(),
             "WIDTH 0 gives the characters of the font no width: they take no room");
      }
      // Only the low byte is kept: 300 is stored as 44. A value of 256 is stored as 0 but gets
      // this warning, not the one for WIDTH 0.
      if (value > 0xFF) {
        warn(warn::kWidthWraps, argumentRange(),
             std::string(reader_->keyword()) + " " + std::to_string(value) + " is stored as " +
                 std::to_string(value & 0xFF) + ": a width is at most 255");
      }
      break;
    }
  }
}

// The sizes a FONT block counts, once it ends.
void LintObserver::fontSummary() {
  const FontSizes& f = font_;
  if (f.heightDelta != 0 && f.heightMax < f.height) {
    // The subtraction wraps in 16 bits on purpose, to report the count that results. HEIGHT 12,
    // HEIGHT_MAX 10 and HEIGHT_DELTA 2 give a span of 65534 and so 32768 sizes.
    uint16_t span = static_cast<uint16_t>(f.heightMax - f.height);
    int sizes = static_cast<uint16_t>(span / f.heightDelta + 1);
    // A missing HEIGHT_MAX also lands in this branch, and then the warning has only the
    // HEIGHT_DELTA line to point at.
    if (f.maxAt.line != 0) {
      warn(warn::kHeightRange, f.maxAt,
           "HEIGHT_MAX " + std::to_string(f.heightMax) + " is below HEIGHT " +
               std::to_string(f.height) + ": the font counts " + std::to_string(sizes) + " sizes");
    } else {
      warn(warn::kHeightRange, f.deltaAt,
           "HEIGHT_DELTA without HEIGHT_MAX: the font counts " + std::to_string(sizes) + " sizes");
    }
  } else if (f.heightDelta != 0 && (f.heightMax - f.height) % f.heightDelta != 0) {
    // The integer division rounds down to the last full step: HEIGHT 10, HEIGHT_MAX 15 and
    // HEIGHT_DELTA 2 give 10 + 5 / 2 * 2 = 14.
    int top = f.height + (f.heightMax - f.height) / f.heightDelta * f.heightDelta;
    warn(warn::kHeightRange, f.maxAt,
         "HEIGHT_MAX " + std::to_string(f.heightMax) + " is not reached: the sizes run from " +
             std::to_string(f.height) + " to " + std::to_string(top) + " in steps of " +
             std::to_string(f.heightDelta));
  } else if (f.heightDelta == 0 && f.maxAt.line != 0 && f.heightMax != f.height) {
    // A HEIGHT_MAX equal to HEIGHT agrees with a single size and is not reported.
    warn(warn::kHeightRange, f.maxAt,
         "HEIGHT_MAX without HEIGHT_DELTA is ignored: the font has one size");
  }
}

// Any block other than WIDTHS is handled as a translation, so a new kind of block with pairs needs
// its own branch.
void LintObserver::pairRead(BlockKind block, const TablePair& pair) {
  if (block == BlockKind::kWidths) {
    widthPair(pair);
  } else {
    translatePair(pair);
  }
}

// What statementRead and widthPair do for a line of plain width pairs, or of blanks: its
// first word is empty or starts with a digit, as no block keyword does.
void LintObserver::pairLineRead(BlockKind, const PlainPair* pairs, size_t count) {
  taken_ = false;
  unknownIn_ = BlockKind::kTopLevel;
  // The last pair is read below, so an empty line must leave here.
  if (count == 0) return;
  for (size_t i = 0; i < count; ++i) {
    if (pairs[i].code == ' ' && pairs[i].value > 0) spaceHasWidth_ = true;
  }
  // Leaves the same code behind as widthPair would after the last pair of the line.
  widthCode_ = pairs[count - 1].code;
}

void LintObserver::widthPair(const TablePair& pair) {
  widthCode_ = pair.codeValue;
  // A plain pair has nothing after its numbers: of a table's million, most are so.
  if (!pair.plain) {
    checkNumber(pair.code, 10, true, pair.codeAt, "the code");
    // A code that is out of use, repeated or without a value has no width to check, and must not
    // count as the width of the blank.
    if (pair.codeValue < 0 || pair.repeated || pair.value == nullptr) return;
    checkNumber(pair.value, 10, true, pair.valueAt, "the width");
  }
  // A width of 0 counts as none: a table whose only entry for code 32 is 0 still ends up in
  // noSpaceWidth_.
  if (pair.codeValue == ' ' && parseByteValue(pair.value) > 0) spaceHasWidth_ = true;
}

void LintObserver::translatePair(const TablePair& pair) {
  if (!pair.plain) checkNumber(pair.code, 10, true, pair.codeAt, "the code");
  // A negative code has no entry in translated_, so it must not be used as an index.
  if (pair.codeValue >= 0) {
    // The comparison adds 1 for a sign. For "+65" the end starts at 1 and stops at 3, so the
    // warning covers the sign and both digits.
    const char* end = pair.code + (*pair.code == '+' || *pair.code == '-');
    while (*end >= '0' && *end <= '9') ++end;
    Location where = here(pair.codeAt, pair.codeAt + static_cast<uint32_t>(end - pair.code));
    Location& before = translated_[static_cast<size_t>(pair.codeValue)];
    if (before.line != 0) {
      warn(warn::kDuplicateTranslation, where,
           "the code " + std::to_string(pair.codeValue) +
               " is translated again: the table keeps both entries, in this order",
           {Note{before, "first translated here"}});
    } else {
      before = where;
    }
  }
  if (!pair.quoted) {
    if (!pair.plain) checkNumber(pair.value, 10, true, pair.valueAt, "the value");
    // What follows deals with quoted strings alone.
    return;
  }
  uint32_t valueAt = pair.valueAt;
  // valueAt is the first character after the opening quote, which makes the quote itself one
  // column earlier.
  uint32_t quoteAt = valueAt - 1;
  if (pair.value[0] == 0 && pair.codeValue >= 0) {
    warn(warn::kEmptyTranslation, here(pair.codeAt, valueAt + 1),
         "the code " + std::to_string(pair.codeValue) +
             " is translated to nothing: the character is not printed");
  }
  // The search uses the line as read, from the start of the string on, rather than the value taken
  // from it.
  if (std::strchr(reader_->lineText() + valueAt, '"') == nullptr) {
    warn(warn::kUnclosedQuote, here(quoteAt, quoteAt + 1),
         "the double quote is never closed: the string runs to the end of the line");
  }
  const char* value = pair.value;
  // Looks for the first backslash that resembles an escape and stops after it, so a string gets at
  // most one of these warnings.
  for (const char* b = std::strchr(value, '\\'); b != nullptr; b = std::strchr(b + 1, '\\')) {
    if (!LooksLikeEscape(b)) continue;
    uint32_t at = valueAt + static_cast<uint32_t>(b - value);
    // Every backslash of the string is stored as written; the mend writes each as <n>.
    std::vector<Fix> fixes;
    for (const char* e = std::strchr(value, '\\'); e != nullptr; e = std::strchr(e + 1, '\\')) {
      std::string replacement;
      size_t length = BackslashEscape(e, &replacement);
      if (length == 0) {
        // One backslash that cannot be rewritten cancels the whole mend, since a partial one would
        // leave the string half converted; the warning is still given.
        fixes.clear();
        break;
      }
      uint32_t from = valueAt + static_cast<uint32_t>(e - value);
      fixes.push_back(lineFix(from, from + static_cast<uint32_t>(length), replacement));
      // Skips the characters just replaced. With an escape of length 4 at offset 3, e becomes 6
      // and the next search starts at 7, so two mends cannot overlap.
      e += length - 1;
    }
    warn(warn::kBackslash, here(at, at + 2),
         "a backslash is stored as written in a translation: write a byte as <n>", {},
         std::move(fixes));
    break;
  }
  // Runs whether or not a backslash was reported; the function turns an index in the string into a
  // column of the line.
  checkEscapes(value, [&](size_t i) { return valueAt + static_cast<uint32_t>(i); });
}

// A line that opens a block, or closes a block of another kind, means that the open block
// lacks its closing line: the compiler reads the line as part of it.
void LintObserver::checkInside() {
  // A block is reported once, as each further line inside it would repeat the same complaint.
  if (open_.empty() || open_.back().warned) return;
  const char* keyword = reader_->keyword();
  // Most lines start with no letter that a block keyword starts with.
  static const std::array<bool, 256> kFirstLetters = [] {
    std::array<bool, 256> first{};
    for (int kind = 1; kind <= static_cast<int>(BlockKind::kFont); ++kind) {
      first[static_cast<unsigned char>(
          KeywordsOf(static_cast<BlockKind>(kind)).words[kCloseIndex][0])] = true;
      // FONT adds the letter of its closing line but no opening one, as the test for opening lines
      // below covers only COMMANDS to MODEL.
      if (kind != static_cast<int>(BlockKind::kFont)) {
        first[static_cast<unsigned char>(kTopLevelKeywords.words[kind][0])] = true;
      }
    }
    return first;
  }();
  // A quick way out that must let through every first letter the tests below can match. An empty
  // keyword leaves here too.
  if (!kFirstLetters[static_cast<unsigned char>(keyword[0])]) return;
  int top = kTopLevelKeywords.find(keyword);
  // The range also rejects any result of find outside these kinds of block.
  bool opens = top >= top_level_keyword::kCommands && top <= top_level_keyword::kModel;
  // The closing line of another kind of block: that block was read as part of this one, as
  // a MODEL block left open reads the TYPEFACE line after it as its own.
  bool closesOther = false;
  for (int other = top_level_keyword::kCommands; other <= top_level_keyword::kModel; ++other) {
    auto kind = static_cast<BlockKind>(other);
    // The closing line of the open block's own kind is left out, since that one is where it
    // belongs.
    closesOther |=
        kind != open_.back().kind && std::strcmp(keyword, KeywordsOf(kind).words[kCloseIndex]) == 0;
  }
  if (!opens && !closesOther) return;
  OpenBlock& b = open_.back();
  // Marks the entry on the stack itself, through the reference, so that the test at the top sees
  // it on later lines.
  b.warned = true;
  std::string kind = KindName(b.kind);
  const char* close = KeywordsOf(b.kind).words[kCloseIndex];
  warn(warn::kUnclosedBlock, keywordRange(),
       std::string(keyword) + " inside the " + kind + " block of line " +
           std::to_string(b.where.line) + ", which has no " + close + " before it",
       {Note{b.where, "the " + kind + " block opens here"}});
}

}  // namespace wdc::lint
