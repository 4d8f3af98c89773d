// MODEL block: the model's dimensions, flags and typeface list, in one model record.
#include <cstring>

#include "base/chars.h"
#include "base/messages.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"
#include "compile/statement_loop.h"

namespace wdc {
namespace {

using namespace model_keyword;

// Cuts the list at every comma and stores the record number of each piece.
uint16_t ReadTypefaceList(Compilation& c, uint8_t* list) {
  // The loop below overwrites commas with zero bytes, so it works on a copy of the argument.
  char text[SourceReader::kArgumentLength + 1];
  std::memcpy(text, c.reader.argument(), sizeof(text));
  char* piece = skipBlanks(text);
  uint16_t count = 0;
  for (;;) {
    char* comma = std::strchr(piece, ',');
    if (comma != nullptr) *comma = 0;
    int32_t record = c.symbols.LookupSymbol(piece);
    if (c.observer != nullptr) {
      // The copy starts where the argument does, so offsets in it are offsets in the argument as
      // well.
      auto from = static_cast<size_t>(piece - text);
      c.observer->blockLookedUp(BlockKind::kTypeface, "TYPEFACE", from, from + std::strlen(piece),
                                record);
    }
    if (record == status::kNotFound) {
      // An unknown name still takes an entry, so that positions match the source: with "A,B" and
      // only B unknown, the list has A's record number, then the marker, and the count is 2.
      format::putU16(list + 2 * count, format::kTypefaceNotFound);
      c.diagnostics.reportFormatted(msg::kIllegal, {"TYPEFACE"});
    } else {
      format::putU16(list + 2 * count, static_cast<uint16_t>(record));
    }
    ++count;
    // The piece without a comma after it is the last. An empty argument therefore still gives one
    // entry, and "A,B," gives three.
    if (comma == nullptr) return count;
    piece = comma + 1;
  }
}

}  // namespace

// The typeface list goes straight to its final place in the writer's buffer during the loop, and
// the fixed fields before it are filled in afterwards. Nothing called in between may use that
// buffer. Typefaces may be defined later in the source than the model, because the first pass has
// entered all block names.
void CompileModelBlock(Compilation& c) {
  SourceReader& r = c.reader;
  uint8_t* record = c.writer.buffer();
  uint16_t fields[4] = {0, 0, 0, 0};  // MIN_X, MIN_Y, SKIP_X, SKIP_Y
  uint16_t flags = 0;
  uint16_t typefaceCount = 0;
  KeywordSet given;

  for (int index;
       (index = NextStatement(c, BlockKind::kModel, kModelKeywords, given, kName)) != kBlockEnd;) {
    switch (index) {
      case kTypeface:
        c.observeArgument(ArgumentUse::kName);
        typefaceCount = ReadTypefaceList(c, record + format::kModelTypefaces);
        break;
      case kFlags:
        ReadFlagsArgument(c, &flags);
        break;
      case kLandscapeAvailable:
        c.observeArgument(ArgumentUse::kIgnored);
        flags |= format::kModelLandscapeAvailable;
        break;
      case kMinXIsDotsPerInch:
        c.observeArgument(ArgumentUse::kIgnored);
        flags |= format::kModelMinXIsDotsPerInch;
        break;
      case kName:
        c.observeArgument(ArgumentUse::kText);
        break;  // the first pass took the name
      default:
        c.observeArgument(ArgumentUse::kNumber);
        // The index picks the field, so the four number keywords must be consecutive and in the
        // order of `fields`: kMinX + 2 stores SKIP_X in fields[2]. A new keyword of another kind
        // needs its own case above.
        if (r.readDecimalArgument(&fields[index - kMinX]) != status::kOk) {
          // The keyword already counts as given, so a bad number is not also reported as missing.
          c.diagnostics.reportFormatted(msg::kIllegal, {model_keyword::kWords[index]});
        } else {
          ObserveNumberArgument(c, 10);
        }
        break;
    }
  }

  // SKIP_X, SKIP_Y and the flags are optional and go into the record as 0 when not given.
  ReportMissing(c, msg::kModelNotSpecified, kModelKeywords, given,
                {kName, kMinX, kMinY, kTypeface});
  format::putU16(record + format::kModelMinX, fields[0]);
  format::putU16(record + format::kModelMinY, fields[1]);
  format::putU16(record + format::kModelSkipX, fields[2]);
  format::putU16(record + format::kModelSkipY, fields[3]);
  format::putU16(record + format::kModelFlags, flags);
  format::putU16(record + format::kModelTypefaceCount, typefaceCount);
  // The length varies with the list: three typefaces add 6 bytes to the fixed part.
  c.writeRecord(BlockKind::kModel, format::kModelTypefaces + 2u * typefaceCount);
}

}  // namespace wdc
