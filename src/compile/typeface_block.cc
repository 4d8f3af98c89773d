// TYPEFACE block with its FONT runs: one typeface record holding a font entry per FONT block.
#include <cstring>

#include "base/messages.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"
#include "compile/statement_loop.h"

namespace wdc {
namespace {

using namespace format;
using namespace typeface_keyword;
using namespace font_keyword;

// A font entry as nine words, written into the record when its block ends.
struct FontEntry {
  uint16_t word[9];
};

FontField WidthField(int keyword) {
  switch (keyword) {
    case kFWidthBold:
      return kFontWidthBold;
    case kFWidthItalic:
      return kFontWidthItalic;
    case kFWidthBoldItalic:
      return kFontWidthBoldItalic;
    default:
      return kFontWidth;
  }
}

void ReadWidth(Compilation& c, FontEntry& entry, int keyword, bool proportional) {
  SourceReader& r = c.reader;
  uint16_t& field = entry.word[WidthField(keyword)];
  // A number lands in the field whatever the typeface; a proportional one draws a message.
  bool isNumber = r.readWidthArgument(&field) == status::kOk;
  if (isNumber && !proportional) {
    return;
  } else if (isNumber) {
    c.diagnostics.report(msg::kNeedWidthTable);
  } else if (!proportional) {
    c.diagnostics.report(msg::kNeedNumericWidth);
  } else {
    int32_t record = c.symbols.LookupSymbol(r.argument());
    if (record == status::kNotFound) {
      c.diagnostics.reportFormatted(msg::kIllegal, {font_keyword::kWords[keyword]});
    } else {
      field = static_cast<uint16_t>(record);
      if (entry.word[kFontWidthScale] == 0) entry.word[kFontWidthScale] = 1;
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

  for (int index; (index = NextStatement(c, kFontKeywords, given, -1)) != kBlockEnd;) {
    if (index == kFFont) {
      followed = true;
      break;
    }
    switch (index) {
      case kFHeight:
      case kFHeightMax:
      case kFHeightDelta:
      case kFWidthScale:
        if (r.readDecimalArgument(&entry.word[index - kFHeight]) != status::kOk) {
          c.diagnostics.reportFormatted(msg::kIllegal, {font_keyword::kWords[index]});
        }
        break;
      case kFCommand:
        entry.word[kFontCommand] =
            static_cast<uint16_t>(c.fontCommands.LookupFontCommand(r.argument()));
        break;
      default:
        ReadWidth(c, entry, index, proportional);
        break;
    }
  }

  ReportMissing(c, msg::kFontNotSpecified, kFontKeywords, given, {kFHeight, kFWidth, kFCommand});
  for (FontField f : {kFontWidthItalic, kFontWidthBold, kFontWidthBoldItalic}) {
    if (entry.word[f] == 0) entry.word[f] = entry.word[kFontWidth];
  }
  uint16_t sizes = 1;
  if (entry.word[kFontHeightDelta] != 0) {
    uint16_t span = static_cast<uint16_t>(entry.word[kFontHeightMax] - entry.word[kFontHeight]);
    sizes = static_cast<uint16_t>(span / entry.word[kFontHeightDelta] + 1);
  }
  *sizeCount = static_cast<uint16_t>(*sizeCount + sizes);
  return followed;
}

}  // namespace

void CompileTypefaceBlock(Compilation& c) {
  SourceReader& r = c.reader;
  uint8_t* record = c.writer.buffer();
  uint16_t flags = 0;
  uint16_t typefaceClass = 0;
  uint16_t translate = 0;
  uint16_t sizeCount = 0;
  size_t entries = 0;
  bool tooManyReported = false;
  KeywordSet given;

  for (int index; (index = NextStatement(c, kTypefaceKeywords, given, kTfFont)) != kBlockEnd;) {
    switch (index) {
      case kTfFlags:
        ReadFlagsArgument(c, &flags);
        break;
      case kTfProportional:
        flags |= kTypefaceProportional;
        break;
      case kTfScaled:
        flags |= kTypefaceScaled;
        break;
      case kTfSerif:
        flags |= kTypefaceSerif;
        break;
      case kTfMultipleWidthTables:
        flags |= kTypefaceMultipleWidthTables;
        break;
      case kTfName:
        if (std::strlen(r.argument()) <= kTypefaceNameSize) {
          std::memset(record, 0, kTypefaceNameSize);
          std::memcpy(record, r.argument(), std::strlen(r.argument()));
        } else {
          c.diagnostics.report(msg::kFontNameTooLong);
        }
        break;
      case kTfType: {
        int found = kTypefaceClassList.find(r.argument());
        if (found == status::kNotFound) {
          c.diagnostics.reportFormatted(msg::kIllegal, {"TYPE"});
        } else {
          typefaceClass = static_cast<uint16_t>(found);
        }
        break;
      }
      case kTfTranslate: {
        int32_t found = c.symbols.LookupSymbol(r.argument());
        if (found == status::kNotFound) {
          c.diagnostics.reportFormatted(msg::kIllegal, {"TRANSLATE"});
        } else {
          translate = static_cast<uint16_t>(found);
        }
        break;
      }
      case kTfFont: {
        bool proportional = (flags & kTypefaceProportional) != 0;
        bool scaled = (flags & kTypefaceScaled) != 0;
        if (scaled && !proportional) c.diagnostics.report(msg::kScaledMonospaced);
        int blocksInRun = 0;
        bool more = true;
        while (more) {
          // Entries past the record's room are read for their errors, then dropped.
          bool stored = entries < kMaxFontEntries;
          if (!stored && !tooManyReported) {
            tooManyReported = true;
            c.diagnostics.report(msg::kTooManyFontBlocks);
          }
          FontEntry entry;
          uint16_t discardedSizes = 0;
          more = CompileFontBlock(c, entry, stored ? &sizeCount : &discardedSizes, proportional);
          if (stored) {
            uint8_t* out = record + kTypefaceFontEntries + kFontEntrySize * entries;
            for (size_t w = 0; w < 9; ++w) putU16(out + 2 * w, entry.word[w]);
            ++entries;
          }
          ++blocksInRun;
        }
        if (scaled && blocksInRun > 1) c.diagnostics.report(msg::kScaledOneFont);
        break;
      }
      default:
        break;
    }
  }

  ReportMissing(c, msg::kTypefaceNotSpecified, kTypefaceKeywords, given,
                {kTfName, kTfType, kTfFont});
  putU16(record + kTypefaceClass, typefaceClass);
  putU16(record + kTypefaceFlags, flags);
  putU16(record + kTypefaceTranslate, translate);
  putU16(record + kTypefaceSizeCount, sizeCount);
  c.writeRecord(kTypefaceFontEntries + kFontEntrySize * entries);
}

}  // namespace wdc
