// wdr fmt: the command over already-parsed arguments, with what it has to say returned.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wdc::wdr {

struct FormatCommandArgs {
  std::vector<std::string> files;
  bool check = false;    // --check: name the files that are not formatted
  bool inPlace = false;  // -i: rewrite each file in place
  bool diff = false;     // --diff: what -i would change, as a unified diff
};

struct FormatResult {
  int status = 0;      // kStatusDone, kStatusFound (--check, --diff) or kStatusFailed
  std::string output;  // for standard output
  std::vector<std::string> complaints;  // each a line for standard error, without "wdr: "
};

// The change from `before` to its layout `after` as a unified diff with three lines of
// context, both named `name`; empty when they are the same.
std::string UnifiedDiff(const std::string& name, std::string_view before, std::string_view after);

// Formats every file: to the output, in place, as a diff, or only checked. A file that cannot be
// read or rewritten is told and the others still done.
FormatResult RunFormat(const FormatCommandArgs& args);
// The same, with what goes to standard output handed to `write` in pieces as the files are
// laid out, rather than held in the result.
FormatResult RunFormat(const FormatCommandArgs& args,
                       const std::function<void(std::string_view)>& write);

}  // namespace wdc::wdr
