// WIDTHS block: 256 character widths, checked and delta-coded into one width table record.
#include "base/chars.h"
#include "base/messages.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"
#include "source/values.h"

namespace wdc {
namespace {

// Reads the pairs of the current line; false when a pair without colon ends the block.
bool ReadWidthPairs(Compilation& c, uint8_t* widths) {
  SourceReader& r = c.reader;
  for (;;) {
    r.setCursor(skipBlanks(r.cursor()));
    if (*r.cursor() == 0) return true;
    char* item = nullptr;
    if (r.nextItemBefore(':', &item) != status::kOk) return false;
    char* word = nullptr;
    int code = parseByteValue(item);
    if (code < 0) {
      c.diagnostics.report(msg::kIllegalWidthByte);
      r.nextWord(&word);  // the width of a pair without effect
      continue;
    }
    if (widths[code] != 0) {
      c.diagnostics.reportFormatted(msg::kWidthAlreadySpecified, {code});
      return true;  // the rest of the line is skipped
    }
    r.nextWord(&word);
    int width = parseByteValue(word);
    widths[code] = static_cast<uint8_t>(width & 0xFF);
    if (width < 0) c.diagnostics.report(msg::kIllegalWidthByte);
  }
}

}  // namespace

void CompileWidthsBlock(Compilation& c) {
  SourceReader& r = c.reader;
  uint8_t* widths = c.writer.buffer();
  while (r.nextLine() != status::kEndOfSource) {
    if (r.splitStatement(kWidthsKeywords) == kCloseIndex) break;
    if (!ReadWidthPairs(c, widths)) break;
  }

  struct Check {
    int character;
    int reference;
    const char* message;
  };
  const Check checks[] = {{7, 45, msg::kWidth7},
                          {14, 45, msg::kWidth14},
                          {9, 32, msg::kWidth9},
                          {15, 32, msg::kWidth15}};
  for (const Check& check : checks) {
    if (widths[check.character] != widths[check.reference]) {
      c.diagnostics.reportFormatted(check.message, {int{widths[check.reference]}});
    }
  }
  for (size_t n = format::kWidthTableSize - 1; n >= 1; --n) {
    widths[n] = static_cast<uint8_t>(widths[n] - widths[n - 1]);
  }
  c.writeRecord(format::kWidthTableSize);
}

}  // namespace wdc
