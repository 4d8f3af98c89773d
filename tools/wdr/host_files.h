// Whole files and the command line, as the host names them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wdr {

// The arguments after the program's name. On Windows they come from the UTF-16 command line,
// in UTF-8, so that no name is lost to the ANSI code page, and standard output is made binary,
// so that a listing or a source goes out with the same bytes as on POSIX.
std::vector<std::string> CommandArguments(int argc, char** argv);

// Reads or writes a whole file named in UTF-8. On Windows a name such as PRN.WD is a file
// there, as on POSIX, and not a device.
bool ReadWholeFile(const std::string& name, std::vector<uint8_t>* bytes);
bool WriteWholeFile(const std::string& name, const std::string& bytes);

}  // namespace wdr
