// wdr fmt: the command over already-parsed arguments and the streams it writes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace wdc::format {

struct FormatCommandArgs {
  std::vector<std::string> files;
  bool check = false;    // --check: name the files that are not formatted
  bool inPlace = false;  // -i: rewrite each file in place
};

inline constexpr int kFormatClean = 0;
inline constexpr int kFormatUnformatted = 1;
inline constexpr int kFormatUsage = 2;

// Formats every file: to `out`, in place, or only checked.
int RunFormat(const FormatCommandArgs& args, std::ostream& out, std::ostream& err);

// Replaces the file's contents by `bytes` through a temporary file in the same folder and a
// rename, keeping the file's permissions; false, with the reason, when that fails. A name
// that is a symbolic link rewrites the file the link leads to, and the link stays.
bool ReplaceFile(const std::string& name, const std::string& bytes, std::string* error);

}  // namespace wdc::format
