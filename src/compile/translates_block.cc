// TRANSLATES block: translation pairs of a code and a byte or a string, in one record.
#include <cstring>

#include "base/chars.h"
#include "base/messages.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"
#include "compile/quick_pairs.h"
#include "compile/statement_loop.h"
#include "source/values.h"

namespace wdc {
namespace {

struct TranslateTable {
  uint8_t* record;
  size_t next = format::kTranslateEntries;
  uint16_t count = 0;
  bool full = false;  // once an entry did not fit, the later ones are dropped too
};

// Reads one pair's value into `out`; returns the number of output bytes. A watching tool
// is told of the pair once its value is read, before the value's escapes are decoded.
size_t ReadValue(Compilation& c, TablePair& pair, char* out) {
  SourceReader& r = c.reader;
  WalkObserver* o = c.observer;
  if (*r.cursor() == '"') {
    pair.quoted = true;
    pair.value = out;
    pair.valueAt = static_cast<uint16_t>(r.cursor() + 1 - r.line());
    r.scanQuoted(out);
    if (o != nullptr) o->pairRead(BlockKind::kTranslates, pair);
    return static_cast<size_t>(decodeEscapes(out, c.diagnostics, o));
  }
  char* word = nullptr;
  r.nextWord(&word);
  pair.value = word;
  pair.valueAt = static_cast<uint16_t>(word - r.line());
  if (o != nullptr) o->pairRead(BlockKind::kTranslates, pair);
  int value = parseByteValue(word);
  if (value < 0) c.diagnostics.report(msg::kIllegalTranslateValue);
  if (value >= 0) ObserveNumberAt(c, word, pair.valueAt);
  out[0] = static_cast<char>(value & 0xFF);
  return 1;
}

void AddEntry(Compilation& c, TranslateTable& t, int code, const char* bytes, size_t count) {
  size_t length = 1 + count;  // L: the code and the output bytes
  if (t.full || t.next + length + 1 > format::kRecordBufferSize) {
    if (!t.full) c.diagnostics.report(msg::kTranslateTableTooLong);
    t.full = true;
    return;
  }
  uint8_t* entry = t.record + t.next;
  entry[0] = static_cast<uint8_t>(length);
  entry[1] = static_cast<uint8_t>(code & 0xFF);
  std::memcpy(entry + 2, bytes, count);
  t.next += length + 1;
  ++t.count;
}

// Reads the pairs of the current line; false when a pair without colon ends the block.
bool ReadTranslatePairs(Compilation& c, TranslateTable& t) {
  SourceReader& r = c.reader;
  r.setCursor(skipBlanks(r.cursor()));
  while (*r.cursor() != 0) {
    char* item = nullptr;
    if (r.nextItemBefore(':', &item) != status::kOk) return false;
    int code = parseByteValue(item);
    if (code < 0) c.diagnostics.report(msg::kIllegalTranslateValue);
    TablePair pair{item, static_cast<uint16_t>(item - r.line()), code};
    if (code >= 0) ObserveNumberAt(c, item, pair.codeAt);
    char value[SourceReader::kLineLength + 1];
    size_t count = ReadValue(c, pair, value);
    AddEntry(c, t, code, value, count);
    r.setCursor(skipBlanks(r.cursor()));
  }
  return true;
}

// Reads the pairs of a code and a byte from the cursor on, each in one scan, up to the
// first pair of another form, which is left at the cursor. A watching tool is told of each
// as the exact scanners tell it, the line being split already; the pairs are then cut out
// of the line as those scanners cut them.
void ReadCommonTranslatePairs(Compilation& c, TranslateTable& t) {
  SourceReader& r = c.reader;
  WalkObserver* o = c.observer;
  quick::Pair q;
  while (quick::ReadPair(r.cursor(), &q)) {
    if (o != nullptr) {
      quick::TellPair(r, *o, BlockKind::kTranslates, q);
    }
    char byte = static_cast<char>(q.valueValue);
    AddEntry(c, t, q.codeValue, &byte, 1);
    r.setCursor(q.next);
  }
}

// The same for a line not yet split, with no tool watching. The pairs of the common form
// leave the line's text as they found it, so the first pair of another form is split and
// read exactly as it would be.
bool ReadTranslatePairsQuickly(Compilation& c, TranslateTable& t) {
  SourceReader& r = c.reader;
  ReadCommonTranslatePairs(c, t);
  if (*skipBlanks(r.cursor()) == 0) return true;
  r.splitStatement(kTranslatesKeywords);
  return ReadTranslatePairs(c, t);
}

}  // namespace

void CompileTranslatesBlock(Compilation& c) {
  SourceReader& r = c.reader;
  TranslateTable t{c.writer.buffer()};
  WalkObserver* o = c.observer;
  const bool pairLines = o != nullptr && o->wantsPairLines();
  while (r.nextLine() != status::kEndOfSource) {
    if (o == nullptr && !quick::FirstWordIs(r.lineText(), kTranslatesKeywords.words[kCloseIndex])) {
      if (!ReadTranslatePairsQuickly(c, t)) break;
      continue;
    }
    // A line of blanks (a comment, once cut away) holds no pair: told whole, unsplit.
    if (pairLines && *skipBlanks(r.lineText()) == 0) {
      o->pairLineRead(BlockKind::kTranslates, nullptr, 0);
      continue;
    }
    int index = r.splitStatement(kTranslatesKeywords);
    if (index == kCloseIndex) {
      if (o != nullptr) o->statementRead(BlockKind::kTranslates, index, StatementUse::kClosing);
      c.observeArgument(ArgumentUse::kIgnored);
      break;
    }
    if (o != nullptr) o->statementRead(BlockKind::kTranslates, index, StatementUse::kTaken);
    ReadCommonTranslatePairs(c, t);
    if (!ReadTranslatePairs(c, t)) break;
  }
  format::putU16(t.record, t.count);
  c.writeRecord(BlockKind::kTranslates, t.next);
}

}  // namespace wdc
