// The mends that warnings carry, applied to a source.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lint/lint.h"

namespace wdc::lint {

// One mend applied, for the report of what changed.
struct AppliedFix {
  uint32_t line = 0;    // the line of its warning, in the source as it was
  uint32_t column = 0;  // the warning's column
  std::string name;     // the warning's name
  std::string text;     // the warning's text
};

// `bytes` with the fixes of the warnings among `findings` applied: none on a line that also
// holds an error, and of fixes that overlap, the first in the source. `applied` (when given)
// receives one entry per warning mended.
std::string ApplyFixes(std::string_view bytes, const std::vector<Finding>& findings,
                       std::vector<AppliedFix>* applied = nullptr);

// Lints and mends until no fix is left to apply (at most a few rounds: a mend can make the
// next one possible), so that mending the result again changes nothing.
std::string FixSource(std::string_view bytes, const Options& options,
                      std::vector<AppliedFix>* applied = nullptr);

}  // namespace wdc::lint
