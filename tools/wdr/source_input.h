// Reading a driver source for lint and fmt: by its name, and refused when it is a compiled
// driver rather than a source.
#pragma once

#include <string>

namespace wdc::wdr {

// The whole source in `bytes`; false with the reason in `why` (without the file's name).
bool ReadSource(const std::string& name, std::string* bytes, std::string* why);

}  // namespace wdc::wdr
