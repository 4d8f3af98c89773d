// What the decompiler checks before it writes: the facts about a driver no source can give.
#pragma once

#include "reader/driver_image.h"
#include "reader/source_lines.h"

namespace wdc::reader {

// The container and the kinds of the records: false when no source can be written at all.
bool CheckDecompilable(const Driver& d, SourceLines& out);

struct FontCommands {
  const Record* commandsRecord = nullptr;  // the first commands record, if any
  int count = 0;                           // font entries of all typefaces together
};

// Font commands are numbered in the order of their COMMAND lines, one for each font entry,
// and every commands record holds all of them.
FontCommands CheckFontCommands(const Driver& d, SourceLines& out);

// NAME lines enter the header in source order, so the entries of one model stand together.
void CheckModelEntries(const Driver& d, SourceLines& out);

}  // namespace wdc::reader
