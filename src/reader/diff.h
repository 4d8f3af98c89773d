// The differences between two compiled drivers, in the terms of their listings.
#pragma once

#include <string>
#include <vector>

#include "reader/driver_image.h"

namespace wdc::reader {

// One line for each field that differs: "~ path: a -> b", "- path: a" (only in the first),
// "+ path: b" (only in the second). Empty when the files are byte for byte the same.
std::vector<std::string> DiffDrivers(const Driver& a, const std::vector<uint8_t>& bytesA,
                                     const Driver& b, const std::vector<uint8_t>& bytesB);

}  // namespace wdc::reader
