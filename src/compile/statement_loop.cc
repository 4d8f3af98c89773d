// One statement loop for the blocks made of keywords, with their common messages.
#include "compile/statement_loop.h"

#include <cstring>

#include "base/chars.h"
#include "base/messages.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"

namespace wdc {

// Callers loop on this until kBlockEnd. The end of the source gives the same result as the closing
// line, because the first pass has already reported a missing one.
int NextStatement(Compilation& c, BlockKind block, const KeywordTable& table, KeywordSet& given,
                  int repeatable) {
  SourceReader& r = c.reader;
  WalkObserver* o = c.observer;
  while (r.nextLine() != status::kEndOfSource) {
    int index = r.splitStatement(table);
    if (index == kCloseIndex) {
      if (o != nullptr) o->statementRead(block, index, StatementUse::kClosing);
      c.observeArgument(ArgumentUse::kIgnored);
      return kBlockEnd;
    }
    // Must come before the lookup in `given`, which shifts by the index and cannot take a negative
    // one. The block goes on, so later errors are reported in the same run.
    if (index == status::kNotFound) {
      if (o != nullptr) o->statementRead(block, index, StatementUse::kUnknown);
      c.diagnostics.reportFormatted(msg::kIllegalCommand, {r.keyword()});
      continue;
    }
    // An empty line must not be counted as given, or the second one would be reported as a repeat.
    if (index == 0) continue;
    // The first statement stands: a repeat is reported and never reaches the caller.
    if (given.has(index) && index != repeatable) {
      if (o != nullptr) o->statementRead(block, index, StatementUse::kRepeated);
      c.diagnostics.reportFormatted(msg::kAlreadySpecified, {table.words[index]});
      continue;
    }
    // Counted before the caller reads the argument, so a statement with a bad value is not
    // reported as missing too.
    given.add(index);
    if (o != nullptr) o->statementRead(block, index, StatementUse::kTaken);
    return index;
  }
  return kBlockEnd;
}

void ReportMissing(Compilation& c, const msg::Message& format, const KeywordTable& table,
                   const KeywordSet& given, std::initializer_list<int> required) {
  for (int index : required) {
    if (!given.has(index)) c.diagnostics.reportFormatted(format, {table.words[index]});
  }
}

namespace {

// Where the number that starts `text` ends, and where the text after it ends without its
// trailing blanks: equal when nothing follows the number.
void NumberParts(const char* text, int base, size_t* digits, size_t* end) {
  // A leading sign belongs to the number. For "12 ab " in base 10, `digits` becomes 2 and `end` 5;
  // for "-7" both are 2.
  size_t i = *text == '+' || *text == '-' ? 1 : 0;
  auto digit = [base](unsigned char ch) {
    unsigned char f = foldByte(ch);
    return (ch >= '0' && ch <= '9') || (base == 16 && f >= 'A' && f <= 'F');
  };
  while (digit(static_cast<unsigned char>(text[i]))) ++i;
  *digits = i;
  // Trimming stops at the number's end, so blanks alone after it leave both results equal.
  size_t n = i + std::strlen(text + i);
  while (n > i && isBlank(static_cast<unsigned char>(text[n - 1]))) --n;
  *end = n;
}

}  // namespace

// Needs an observer: Compilation::observeArgument tests for one before calling this.
void ObserveArgument(Compilation& c, ArgumentUse use) {
  c.observer->argumentRead(use);
  const char* line = c.reader.lineText();
  const char* rest = skipBlanks(line + c.reader.spans().argumentEnd);
  if (*rest == 0) return;
  // `rest` is at a character that is not blank, so the backward scan stops there at the latest and
  // needs no bound.
  const char* end = rest + std::strlen(rest);
  while (isBlank(static_cast<unsigned char>(end[-1]))) --end;
  auto at = [line](const char* p) { return static_cast<uint16_t>(p - line); };
  c.observer->decisionTaken(Decision::kTextAfterArgument, {at(rest), at(end)});
}

// Call it only after the number was read successfully; the text is scanned again here just to find
// what the reader ignored.
void ObserveNumberArgument(Compilation& c, int base) {
  if (c.observer == nullptr) return;
  size_t digits = 0, end = 0;
  NumberParts(c.reader.argument(), base, &digits, &end);
  if (end == digits) return;
  // The last character is mapped to the line and 1 added, because `end` itself may be the position
  // of the terminating zero.
  c.observer->decisionTaken(Decision::kNumberTrailing,
                            {c.reader.argumentSource(digits),
                             static_cast<uint16_t>(c.reader.argumentSource(end - 1) + 1)});
}

void ObserveNumberAt(Compilation& c, const char* text, uint16_t at) {
  if (c.observer == nullptr) return;
  size_t digits = 0, end = 0;
  NumberParts(text, 10, &digits, &end);
  if (end == digits) return;
  // The pair's text lies in the line as it is, so adding offsets is enough: "12x" at 10 gives the
  // span 12 to 13.
  c.observer->decisionTaken(Decision::kNumberTrailing,
                            {static_cast<uint16_t>(at + digits), static_cast<uint16_t>(at + end)});
}

void ReadFlagsArgument(Compilation& c, uint16_t* flags) {
  uint16_t value = 0;
  c.observeArgument(ArgumentUse::kHex);
  // Reads into a local value, so a failed read leaves `flags` alone. A good one keeps the bits
  // already set by other statements, in whatever order they come.
  if (c.reader.readHexArgument(&value) == status::kOk) {
    ObserveNumberArgument(c, 16);
    *flags |= value;
  } else {
    c.diagnostics.reportFormatted(msg::kIllegal, {"FLAGS"});
  }
}

}  // namespace wdc
