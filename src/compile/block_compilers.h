// The block compilers; each assembles and hands over one record.
#pragma once

#include "base/keywords.h"

namespace wdc {

struct Compilation;

void CompileCommandsBlock(Compilation& c);
void CompileTypefaceBlock(Compilation& c);
void CompileTranslatesBlock(Compilation& c);
void CompileWidthsBlock(Compilation& c);
void CompileModelBlock(Compilation& c);

}  // namespace wdc
