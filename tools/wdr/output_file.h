// Writing a command's output: to standard output, or to a file that replaces the earlier one
// only once it is complete.
#pragma once

#include <string>

namespace wdc::wdr {

// Every byte to standard output; false with the reason in `error`.
bool WriteStandardOutput(const std::string& text, std::string* error);

// A new file in the folder of `path`, renamed to `path` when written and closed; on any
// failure the new file is removed and whatever `path` held before stays.
bool ReplaceFile(const std::string& path, const std::string& text, std::string* error);

}  // namespace wdc::wdr
