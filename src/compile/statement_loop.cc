// One statement loop for the blocks made of keywords, with their common messages.
#include "compile/statement_loop.h"

#include "base/messages.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"

namespace wdc {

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
    if (index == status::kNotFound) {
      if (o != nullptr) o->statementRead(block, index, StatementUse::kUnknown);
      c.diagnostics.reportFormatted(msg::kIllegalCommand, {r.keyword()});
      continue;
    }
    if (index == 0) continue;
    if (given.has(index) && index != repeatable) {
      if (o != nullptr) o->statementRead(block, index, StatementUse::kRepeated);
      c.diagnostics.reportFormatted(msg::kAlreadySpecified, {table.words[index]});
      continue;
    }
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

void ReadFlagsArgument(Compilation& c, uint16_t* flags) {
  uint16_t value = 0;
  c.observeArgument(ArgumentUse::kHex);
  if (c.reader.readHexArgument(&value) == status::kOk) {
    *flags |= value;
  } else {
    c.diagnostics.reportFormatted(msg::kIllegal, {"FLAGS"});
  }
}

}  // namespace wdc
