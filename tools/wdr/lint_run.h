// wdr lint: the command over already-parsed arguments and the streams it writes.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "lint/lint.h"

namespace wdc::lint {

struct LintCommandArgs {
  std::vector<std::string> files;
  Options options;
  bool warningsAreErrors = false;  // -Werror
  bool json = false;               // --json: a JSON array on standard output
};

// Exit statuses of the command.
inline constexpr int kLintClean = 0;
inline constexpr int kLintFindings = 1;
inline constexpr int kLintUsage = 2;

// Applies the value of one -W option: "NAME" switches the warning on, "no-NAME" off (the
// later of the two wins), "error" makes warnings errors and "no-error" undoes it. False,
// with the reason in `error`, for a name that is no warning.
bool ApplyWarningOption(std::string_view value, LintCommandArgs* args, std::string* error);

// Lints every file; findings on `err` as compilers print them (or JSON on `out`).
int RunLint(const LintCommandArgs& args, std::ostream& out, std::ostream& err);

// The lines of one finding and its notes, each ended by a line feed.
std::string FormatFinding(std::string_view file, const Finding& finding,
                          bool warningsAreErrors = false);

}  // namespace wdc::lint
