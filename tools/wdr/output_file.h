// Writing a command's output: to standard output, or to a file that replaces the earlier one
// only once it is complete.
#pragma once

#include <string>

namespace wdc::wdr {

// Every byte to standard output; false with the reason in `error`.
bool WriteStandardOutput(const std::string& text, std::string* error);

// What becomes of a symbolic link at the name: replaced by the new file (-o), or followed, so
// that the file it leads to is rewritten and the link stays (fmt -i).
enum class AtALink { kReplace, kFollow };

// A new file beside the file replaced, renamed over it when written and on the disk; on any
// failure the new file is removed and the file replaced stays as it was. The new file keeps
// the permissions, owner and group of the one it replaces. A file the caller may not write
// (root included, by the mode's write bits) or that has other names is refused.
bool ReplaceFile(const std::string& path, const std::string& text, AtALink link,
                 std::string* error);

}  // namespace wdc::wdr
