// The mends that warnings carry, applied to a source.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lint/lint.h"

namespace wdc::lint {

// The lines on which no mend is made: those with an error about a part of the line. An
// error that points at no part of its line (a block left open at the end of the source, a
// keyword a block lacks there) is not about the line's text, and holds nothing back.
std::set<uint32_t> LinesHeldByErrors(const std::vector<Finding>& findings);

// One mend applied, for the report of what changed.
struct AppliedFix {
  uint32_t line = 0;    // the line of its warning, in the source as it was
  uint32_t column = 0;  // the warning's column
  std::string name;     // the warning's name
  std::string text;     // the warning's text
};

// `bytes` with the fixes of the warnings among `findings` applied: none on a line that also
// holds an error about a part of it, and of fixes that overlap, the first in the source. `applied`
// (when given) receives one entry per warning mended.
std::string ApplyFixes(std::string_view bytes, const std::vector<Finding>& findings,
                       std::vector<AppliedFix>* applied = nullptr);

// Lints and mends until no fix is left to apply (at most a few rounds: a mend can make the
// next one possible), so that mending the result again changes nothing.
std::string FixSource(std::string_view bytes, const Options& options,
                      std::vector<AppliedFix>* applied = nullptr);

}  // namespace wdc::lint
