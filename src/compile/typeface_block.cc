// TYPEFACE block with its FONT runs: one typeface record holding a font entry per FONT block.
#include <cstring>

#include "base/messages.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"
#include "compile/statement_loop.h"
#include "output/format_names.h"
#include "output/format_rules.h"
#include "source/values.h"

namespace wdc {
namespace {

using namespace format;
using namespace typeface_keyword;
using namespace font_keyword;

// A font entry as its words, written into the record when its block ends.
struct FontEntry {
  uint16_t word[kFontEntryWords];
};

// What the TYPEFACE lines have set so far; the name goes straight into the record.
struct Typeface {
  uint8_t* record;
  uint16_t flags = 0;
  uint16_t typefaceClass = 0;
  uint16_t translate = 0;
  uint16_t sizeCount = 0;
  size_t entries = 0;
  bool tooManyReported = false;
};

void ReadWidth(Compilation& c, FontEntry& entry, int keyword, bool proportional) {
  SourceReader& r = c.reader;
  uint16_t& field = entry.word[FontFieldOfKeyword(keyword)];
  // A number lands in the field whatever the typeface; a proportional one draws a message.
  bool isNumber = r.readWidthArgument(&field) == status::kOk;
  if (isNumber && !proportional) {
    c.observeArgument(ArgumentUse::kNumber);
    ObserveNumberArgument(c, 10);
    uint16_t value = 0;
    if (c.observer != nullptr && parseUnsigned(r.argument(), 10, &value) == 0 && value > 0xFF) {
      c.observeDecision(Decision::kWidthWrapped, r.spanOf(msg::Subject::kArgument));
    }
    return;
  } else if (isNumber) {
    c.diagnostics.report(msg::kNeedWidthTable);
  } else if (!proportional) {
    c.diagnostics.report(msg::kNeedNumericWidth);
  } else {
    c.observeArgument(ArgumentUse::kName);
    int32_t record = c.symbols.LookupSymbol(r.argument());
    if (c.observer != nullptr) {
      c.observer->blockLookedUp(BlockKind::kWidths, font_keyword::kWords[keyword], 0,
                                std::strlen(r.argument()), record);
    }
    if (record == status::kNotFound) {
      c.diagnostics.reportFormatted(msg::kIllegal, {font_keyword::kWords[keyword]});
    } else {
      field = static_cast<uint16_t>(record);
      // A typeface with width tables scales its widths by at least 1.
      if (entry.word[kFontWidthScale] == 0) {
        entry.word[kFontWidthScale] = 1;
        c.observeDecision(Decision::kWidthScaleDefault, r.spanOf(msg::Subject::kArgument));
      }
    }
  }
}

// Reads one FONT block into `entry`; true when a FONT line ended it.
bool CompileFontBlock(Compilation& c, FontEntry& entry, uint16_t* sizeCount, bool proportional) {
  SourceReader& r = c.reader;
  entry = FontEntry{};
  entry.word[kFontHeight] = kFontStartHeight;
  entry.word[kFontWidth] = kFontStartWidth;
  bool followed = false;
  KeywordSet given;

  for (int index;
       (index = NextStatement(c, BlockKind::kFont, kFontKeywords, given, -1)) != kBlockEnd;) {
    if (index == kFFont) {
      c.observeArgument(ArgumentUse::kIgnored);
      followed = true;
      break;
    }
    switch (index) {
      case kFHeight:
      case kFHeightMax:
      case kFHeightDelta:
      case kFWidthScale:
        c.observeArgument(ArgumentUse::kNumber);
        if (r.readDecimalArgument(&entry.word[FontFieldOfKeyword(index)]) != status::kOk) {
          c.diagnostics.reportFormatted(msg::kIllegal, {font_keyword::kWords[index]});
        } else {
          ObserveNumberArgument(c, 10);
        }
        break;
      case kFCommand:
        c.observeArgument(ArgumentUse::kCommand);
        entry.word[kFontCommand] =
            static_cast<uint16_t>(c.fontCommands.LookupFontCommand(r.argument(), c.observer));
        break;
      default:
        ReadWidth(c, entry, index, proportional);
        break;
    }
  }

  ReportMissing(c, msg::kFontNotSpecified, kFontKeywords, given, {kFHeight, kFWidth, kFCommand});
  // A style's width word is still 0 when no line gave it, since a table's record number is
  // never 0 (the header's); a monospaced width of 0 looks the same. Either way the style
  // takes the plain width.
  for (FontField f : {kFontWidthItalic, kFontWidthBold, kFontWidthBoldItalic}) {
    if (entry.word[f] != 0) continue;
    entry.word[f] = entry.word[kFontWidth];
    c.observeDecision(Decision::kStyleWidthDefault, {});
  }
  const uint16_t sizes = FontSizeCount(entry.word[kFontHeight], entry.word[kFontHeightMax],
                                       entry.word[kFontHeightDelta]);
  *sizeCount = static_cast<uint16_t>(*sizeCount + sizes);
  return followed;
}

void ReadName(Compilation& c, uint8_t* record) {
  const char* name = c.reader.argument();
  const size_t length = std::strlen(name);
  if (length > kTypefaceNameSize) {
    c.diagnostics.report(msg::kFontNameTooLong);
    return;
  }
  std::memset(record, 0, kTypefaceNameSize);
  std::memcpy(record, name, length);
}

// Looks the argument up with `find`; a name it does not know draws "Illegal `keyword`" and
// leaves `field` as it was. A block name wants a block of kind `wanted`.
template <typename Find>
void ReadLookedUp(Compilation& c, const char* keyword, Find find, uint16_t* field,
                  BlockKind wanted = BlockKind::kTopLevel) {
  const int32_t found = find(c.reader.argument());
  if (wanted != BlockKind::kTopLevel && c.observer != nullptr) {
    c.observer->blockLookedUp(wanted, keyword, 0, std::strlen(c.reader.argument()), found);
  }
  if (found == status::kNotFound) {
    c.diagnostics.reportFormatted(msg::kIllegal, {keyword});
  } else {
    *field = static_cast<uint16_t>(found);
  }
}

// The FONT blocks of one run, from the FONT line that opens the first to the END_FONT that
// no FONT line follows.
void CompileFontRun(Compilation& c, Typeface& t) {
  const bool proportional = (t.flags & kTypefaceProportional) != 0;
  const bool scaled = (t.flags & kTypefaceScaled) != 0;
  if (scaled && !proportional) c.diagnostics.report(msg::kScaledMonospaced);
  int blocksInRun = 0;
  for (bool more = true; more; ++blocksInRun) {
    // Entries past the record's room are read for their errors, then dropped.
    const bool stored = t.entries < kMaxFontEntries;
    if (!stored && !t.tooManyReported) {
      t.tooManyReported = true;
      c.diagnostics.report(msg::kTooManyFontBlocks);
    }
    FontEntry entry;
    uint16_t discardedSizes = 0;
    if (c.observer != nullptr) c.observer->blockStarted(BlockKind::kFont);
    more = CompileFontBlock(c, entry, stored ? &t.sizeCount : &discardedSizes, proportional);
    if (c.observer != nullptr) c.observer->blockEnded(BlockKind::kFont);
    if (stored) {
      uint8_t* out = t.record + kTypefaceFontEntries + kFontEntrySize * t.entries;
      for (size_t w = 0; w < kFontEntryWords; ++w) putU16(out + 2 * w, entry.word[w]);
      ++t.entries;
    }
  }
  if (scaled && blocksInRun > 1) c.diagnostics.report(msg::kScaledOneFont);
}

// The flag a line of the keyword alone sets, or 0.
uint16_t FlagOfKeyword(int keyword) {
  switch (keyword) {
    case kTfProportional:
      return kTypefaceProportional;
    case kTfScaled:
      return kTypefaceScaled;
    case kTfSerif:
      return kTypefaceSerif;
    case kTfMultipleWidthTables:
      return kTypefaceMultipleWidthTables;
    default:
      return 0;
  }
}

}  // namespace

void CompileTypefaceBlock(Compilation& c) {
  Typeface t{c.writer.buffer()};
  KeywordSet given;
  const auto findClass = [](const char* name) { return kTypefaceClassList.find(name); };
  const auto findTable = [&c](const char* name) { return c.symbols.LookupSymbol(name); };

  for (int index; (index = NextStatement(c, BlockKind::kTypeface, kTypefaceKeywords, given,
                                         kTfFont)) != kBlockEnd;) {
    switch (index) {
      case kTfFlags:
        ReadFlagsArgument(c, &t.flags);
        break;
      case kTfName:
        c.observeArgument(ArgumentUse::kText);
        ReadName(c, t.record);
        break;
      case kTfType:
        c.observeArgument(ArgumentUse::kName);
        ReadLookedUp(c, "TYPE", findClass, &t.typefaceClass);
        break;
      case kTfTranslate:
        c.observeArgument(ArgumentUse::kName);
        ReadLookedUp(c, "TRANSLATE", findTable, &t.translate, BlockKind::kTranslates);
        break;
      case kTfFont:
        c.observeArgument(ArgumentUse::kIgnored);
        CompileFontRun(c, t);
        break;
      default:
        c.observeArgument(ArgumentUse::kIgnored);
        t.flags = static_cast<uint16_t>(t.flags | FlagOfKeyword(index));
        break;
    }
  }

  ReportMissing(c, msg::kTypefaceNotSpecified, kTypefaceKeywords, given,
                {kTfName, kTfType, kTfFont});
  putU16(t.record + kTypefaceClass, t.typefaceClass);
  putU16(t.record + kTypefaceFlags, t.flags);
  putU16(t.record + kTypefaceTranslate, t.translate);
  putU16(t.record + kTypefaceSizeCount, t.sizeCount);
  c.writeRecord(BlockKind::kTypeface, kTypefaceFontEntries + kFontEntrySize * t.entries);
}

}  // namespace wdc
