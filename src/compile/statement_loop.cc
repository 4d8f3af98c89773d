// One statement loop for the blocks made of keywords, with their common messages.
#include "compile/statement_loop.h"

#include "base/messages.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"

namespace wdc {

int NextStatement(Compilation& c, const KeywordTable& table, KeywordSet& given, int repeatable) {
  SourceReader& r = c.reader;
  while (r.nextLine() != status::kEndOfSource) {
    int index = r.splitStatement(table);
    if (index == kCloseIndex) return kBlockEnd;
    if (index == status::kNotFound) {
      c.diagnostics.reportFormatted(msg::kIllegalCommand, {r.keyword()});
      continue;
    }
    if (index == 0) continue;
    if (given.has(index) && index != repeatable) {
      c.diagnostics.reportFormatted(msg::kAlreadySpecified, {table.words[index]});
      continue;
    }
    given.add(index);
    return index;
  }
  return kBlockEnd;
}

void ReportMissing(Compilation& c, const char* format, const KeywordTable& table,
                   const KeywordSet& given, std::initializer_list<int> required) {
  for (int index : required) {
    if (!given.has(index)) c.diagnostics.reportFormatted(format, {table.words[index]});
  }
}

void ReadFlagsArgument(Compilation& c, uint16_t* flags) {
  uint16_t value = 0;
  if (c.reader.readHexArgument(&value) == status::kOk) {
    *flags |= value;
  } else {
    c.diagnostics.reportFormatted(msg::kIllegal, {"FLAGS"});
  }
}

}  // namespace wdc
