// The compiler's walk over a source in memory, watched: the one reading of the language
// that lint, the formatter and the language server stand on.
#pragma once

#include <string_view>

#include "base/diagnostics.h"
#include "source/walk_observer.h"

namespace wdc {

// Compiles `source` as wdc compiles a file of these bytes, telling `observer` what the walk
// reads and `sink` every error, in the compiler's order. Nothing is written anywhere.
// Returns false when the heap gave out and the compiler stopped half way. An exception that
// the observer or the sink throws ends what they are told, and is thrown again from here
// once the compiler has finished: it never passes through the compiler, which has none.
bool WatchCompilation(std::string_view source, WalkObserver& observer, DiagnosticSink& sink);

}  // namespace wdc
