// The messages of Windows' error codes, as a POSIX host words the same failures, so that wdr
// reports them alike on both systems.
#pragma once

#include <string>

namespace wdc::files {

// The text of `code`, an error code of GetLastError.
std::string SystemErrorText(unsigned long code);

}  // namespace wdc::files
