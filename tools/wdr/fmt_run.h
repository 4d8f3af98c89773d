// wdr fmt: the command over already-parsed arguments, with what it has to say returned.
#pragma once

#include <string>
#include <vector>

namespace wdc::wdr {

struct FormatCommandArgs {
  std::vector<std::string> files;
  bool check = false;    // --check: name the files that are not formatted
  bool inPlace = false;  // -i: rewrite each file in place
};

struct FormatResult {
  int status = 0;                       // kStatusDone, kStatusFound (--check) or kStatusFailed
  std::string output;                   // for standard output
  std::vector<std::string> complaints;  // each a line for standard error, without "wdr: "
};

// Formats every file: to the output, in place, or only checked. A file that cannot be read or
// rewritten is told and the others still done.
FormatResult RunFormat(const FormatCommandArgs& args);

}  // namespace wdc::wdr
