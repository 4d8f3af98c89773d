// Reading a compiled driver from a file: opened once, and refused before reading unless it
// is a regular file no longer than any compiled driver can be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wdc::wdr {

// The whole file in `bytes`; false with a message in `error` (without the file's name).
bool ReadInputFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);

}  // namespace wdc::wdr
