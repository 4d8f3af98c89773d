// The listing of a compiled driver as JSON, for other tools.
#pragma once

#include <string>

#include "reader/driver_image.h"

namespace wdc::reader {

// One JSON object: prefix, table, records with their decoded fields, problems.
std::string JsonListing(const Driver& driver);

}  // namespace wdc::reader
