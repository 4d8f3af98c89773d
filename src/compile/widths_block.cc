// WIDTHS block: 256 character widths, checked and delta-coded into one width table record.
#include <iterator>

#include "base/chars.h"
#include "base/messages.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"
#include "compile/pair_lines.h"
#include "compile/quick_pairs.h"
#include "compile/statement_loop.h"
#include "output/format_rules.h"
#include "source/values.h"

namespace wdc {
namespace {

// The message of each pair of characters whose widths must agree, in the order of the pairs.
constexpr const msg::Message* kEqualWidthMessages[] = {&msg::kWidth7, &msg::kWidth14, &msg::kWidth9,
                                                       &msg::kWidth15};
static_assert(std::size(kEqualWidthMessages) == std::size(format::kEqualWidths));

// Tells a watching tool of a pair, with the width word read for it, if any.
void Observe(Compilation& c, TablePair& pair, const char* word) {
  if (c.observer == nullptr) return;
  pair.value = word;
  if (word != nullptr) pair.valueAt = static_cast<uint16_t>(word - c.reader.line());
  c.observer->pairRead(BlockKind::kWidths, pair);
}

// What reading one pair left of the line.
enum class PairEnd { kMore, kLineDone, kBlockDone };

// Reads the pair at the cursor with the exact scanners.
PairEnd ReadWidthPair(Compilation& c, uint8_t* widths, bool tellZero) {
  SourceReader& r = c.reader;
  r.setCursor(skipBlanks(r.cursor()));
  if (*r.cursor() == 0) return PairEnd::kLineDone;
  char* item = nullptr;
  if (r.nextItemBefore(':', &item) != status::kOk) return PairEnd::kBlockDone;
  char* word = nullptr;
  int code = parseByteValue(item);
  TablePair pair{item, static_cast<uint16_t>(item - r.line()), code};
  if (code >= 0) ObserveNumberAt(c, item, pair.codeAt);
  if (code < 0) {
    c.diagnostics.report(msg::kIllegalWidthByte);
    r.nextWord(&word);  // the width of a pair without effect
    Observe(c, pair, word);
    return PairEnd::kMore;
  }
  // The table starts all 0 and keeps no other record of what was given, so a width of 0
  // reads as "not given": a byte given the width 0 may be given again without a message.
  if (widths[code] != 0) {
    c.diagnostics.reportFormatted(msg::kWidthAlreadySpecified, {code});
    pair.repeated = true;
    Observe(c, pair, nullptr);
    return PairEnd::kLineDone;  // the rest of the line is skipped
  }
  r.nextWord(&word);
  int width = parseByteValue(word);
  widths[code] = static_cast<uint8_t>(width & 0xFF);
  if (width < 0) c.diagnostics.report(msg::kIllegalWidthByte);
  Observe(c, pair, word);
  if (width >= 0) ObserveNumberAt(c, word, pair.valueAt);
  if (width == 0 && tellZero)
    c.observeDecision(Decision::kWidthZero, r.spanOf(msg::Subject::kItem));
  return PairEnd::kMore;
}

// Reads the pairs of the current line; false when a pair without colon ends the block.
bool ReadWidthPairs(Compilation& c, uint8_t* widths, bool tellZero) {
  PairEnd end = PairEnd::kMore;
  while ((end = ReadWidthPair(c, widths, tellZero)) == PairEnd::kMore) {
  }
  return end == PairEnd::kLineDone;
}

// Reads the pairs of the common form from the cursor on, each in one scan, up to the first
// pair of another form or one whose code was given a width before, which is left at the
// cursor. A watching tool is told of each as the exact scanners tell it, the line being
// split already; the pairs are then cut out of the line as those scanners cut them.
void ReadCommonWidthPairs(Compilation& c, uint8_t* widths, bool tellZero) {
  SourceReader& r = c.reader;
  WalkObserver* o = c.observer;
  quick::Pair q;
  while (quick::ReadPair(r.cursor(), &q) && widths[q.codeValue] == 0) {
    widths[q.codeValue] = static_cast<uint8_t>(q.valueValue);
    if (o != nullptr) {
      quick::TellPair(r, *o, BlockKind::kWidths, q);
      if (q.valueValue == 0 && tellZero) {
        c.observeDecision(Decision::kWidthZero, r.spanOf(msg::Subject::kItem));
      }
    }
    r.setCursor(q.next);
  }
}

// The same for a line not yet split, with no tool watching. The pairs of the common form
// leave the line's text as they found it, so the first pair of another form is split and
// read exactly as it would be.
bool ReadWidthPairsQuickly(Compilation& c, uint8_t* widths) {
  SourceReader& r = c.reader;
  ReadCommonWidthPairs(c, widths, false);
  if (*skipBlanks(r.cursor()) == 0) return true;
  r.splitStatement(kWidthsKeywords);
  return ReadWidthPairs(c, widths, false);
}

}  // namespace

void CompileWidthsBlock(Compilation& c) {
  SourceReader& r = c.reader;
  uint8_t* widths = c.writer.buffer();
  WalkObserver* o = c.observer;
  // A width of 0 is a decision the tool may not want told, once for each such pair.
  const bool tellZero = o != nullptr && o->wantsDecision(Decision::kWidthZero);
  const bool pairLines = o != nullptr && o->wantsPairLines();
  while (r.nextLine() != status::kEndOfSource) {
    if (o == nullptr && !quick::FirstWordIs(r.lineText(), kWidthsKeywords.words[kCloseIndex])) {
      if (!ReadWidthPairsQuickly(c, widths)) break;
      continue;
    }
    if (pairLines && ReadWidthPairLine(c, widths, tellZero)) continue;
    int index = r.splitStatement(kWidthsKeywords);
    if (index == kCloseIndex) {
      if (o != nullptr) o->statementRead(BlockKind::kWidths, index, StatementUse::kClosing);
      c.observeArgument(ArgumentUse::kIgnored);
      break;
    }
    if (o != nullptr) o->statementRead(BlockKind::kWidths, index, StatementUse::kTaken);
    ReadCommonWidthPairs(c, widths, tellZero);
    if (!ReadWidthPairs(c, widths, tellZero)) break;
  }

  for (size_t i = 0; i < std::size(format::kEqualWidths); ++i) {
    const format::EqualWidths& pair = format::kEqualWidths[i];
    if (widths[pair.character] != widths[pair.reference]) {
      c.diagnostics.reportFormatted(*kEqualWidthMessages[i], {int{widths[pair.reference]}});
    }
  }
  // Each width is stored as its difference from the width before it.
  for (size_t n = format::kWidthTableSize - 1; n >= 1; --n) {
    widths[n] = static_cast<uint8_t>(widths[n] - widths[n - 1]);
  }
  c.writeRecord(BlockKind::kWidths, format::kWidthTableSize);
}

}  // namespace wdc
