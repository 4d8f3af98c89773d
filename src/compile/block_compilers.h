// The block compilers and their keyword tables; each assembles and hands over one record.
#pragma once

#include "source/keyword_table.h"

namespace wdc {

struct Compilation;

extern const KeywordTable kTopLevelKeywords;
extern const KeywordTable kCommandsKeywords;
extern const KeywordTable kTypefaceKeywords;
extern const KeywordTable kFontKeywords;
extern const KeywordTable kTranslatesKeywords;
extern const KeywordTable kWidthsKeywords;
extern const KeywordTable kModelKeywords;
// The typeface class names of TYPE lines; a name's position is its class.
extern const KeywordTable kTypefaceClassList;
inline constexpr int kTypefaceClassCount = 64;

// Index 1 of every block table is its closing keyword.
inline constexpr int kCloseIndex = 1;

void CompileCommandsBlock(Compilation& c);
void CompileTypefaceBlock(Compilation& c);
void CompileTranslatesBlock(Compilation& c);
void CompileWidthsBlock(Compilation& c);
void CompileModelBlock(Compilation& c);

}  // namespace wdc
