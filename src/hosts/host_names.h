// Names between the code page 850 of the command line and the UTF-8 names of a POSIX host.
#pragma once

#include <string>
#include <string_view>

namespace wdc {

// The code page 850 spelling of a UTF-8 text; a text that is not valid UTF-8, or holds a
// character the code page cannot spell, is returned as it is.
std::string Utf8ToCodePage850(std::string_view text);
// The UTF-8 spelling of a code page 850 text; every byte has one.
std::string CodePage850ToUtf8(std::string_view text);

}  // namespace wdc
