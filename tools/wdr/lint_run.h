// wdr lint: the run over already-parsed arguments and the streams it writes.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "lint/lint.h"

namespace wdc::wdr {

struct LintCommandArgs {
  std::vector<std::string> files;
  lint::Options options;
  bool warningsAreErrors = false;  // -Werror
  bool json = false;               // --json: a JSON array on standard output
  bool fix = false;                // --fix: apply the warnings' mends to the files in place
};

// Applies the value of one -W option: "NAME" switches the warning on, "no-NAME" off (the
// later of the two wins), "error" makes warnings errors and "no-error" undoes it. False,
// with the reason in `error`, for a name that is no warning.
bool ApplyWarningOption(std::string_view value, LintCommandArgs* args, std::string* error);

// Lints every file; findings on `err` as compilers print them (or JSON on `out`). With `fix`,
// each file first gets the mends of its warnings, rewritten in place when that changes it,
// with a "FILE:LINE:COL: fixed: TEXT [-WNAME]" line on `err` per mend; the findings are then
// those of the mended text. The status is one of command.h: kStatusFound for an error, or a
// warning under -Werror, and kStatusFailed for a file that cannot be read or rewritten or
// output that cannot be written.
int RunLint(const LintCommandArgs& args, std::ostream& out, std::ostream& err);

// The lines of one finding and its notes, each ended by a line feed.
std::string FormatFinding(std::string_view file, const lint::Finding& finding,
                          bool warningsAreErrors = false);

// Every warning the linter knows, a line each: its name, blanks, its summary.
std::string WarningList();

}  // namespace wdc::wdr
