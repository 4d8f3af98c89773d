// The statement loop shared by the MODEL, TYPEFACE and FONT compilers.
#pragma once

#include <initializer_list>

#include "base/keyword_table.h"
#include "base/messages.h"
#include "compile/keyword_set.h"
#include "source/walk_observer.h"

namespace wdc {

struct Compilation;

// Returned by NextStatement at the closing line or the end of the source.
inline constexpr int kBlockEnd = -100;

// Reads lines until one that the block acts on and returns its keyword index, counted as
// given. Reports "Illegal command %s" for a keyword not in `table`, and "%s already
// specified" for one given before, unless it is `repeatable`; passes over empty lines.
// A watching tool is told of each statement, as one of the `block`.
int NextStatement(Compilation& c, BlockKind block, const KeywordTable& table, KeywordSet& given,
                  int repeatable);

// Reports `format` ("... %s not specified") for each of `required` that was not given.
void ReportMissing(Compilation& c, const msg::Message& format, const KeywordTable& table,
                   const KeywordSet& given, std::initializer_list<int> required);

// Tell a watching tool of characters after a number that the readers ignore: after the
// number that starts the statement's argument, read in `base`, or after the signed decimal
// number of a pair's `text`, which lies at `at` in the current line.
void ObserveNumberArgument(Compilation& c, int base);
void ObserveNumberAt(Compilation& c, const char* text, uint16_t at);

// A FLAGS line: ORs its hexadecimal argument into `flags`, or reports "Illegal FLAGS".
void ReadFlagsArgument(Compilation& c, uint16_t* flags);

}  // namespace wdc
