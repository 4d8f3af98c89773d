// The compiler's run: command line, names, one compilation, and the exit status.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace wdc {

// Exit statuses of a run.
inline constexpr int kExitCompiled = 0;
inline constexpr int kExitHelpOrFatal = 1;
inline constexpr int kExitBadInput = 255;

// Room for a source or output name, terminator included.
inline constexpr size_t kNameCapacity = 4096;

// Runs the compiler on a command tail (the arguments joined with single blanks) and
// returns the exit status.
int RunCompiler(Platform& platform, const char* commandTail, size_t length);

}  // namespace wdc
