// Writing a driver source that compiles back to exactly the bytes of a compiled driver.
#pragma once

#include <string>
#include <vector>

#include "reader/driver_image.h"
#include "reader/spelling.h"

namespace wdc::reader {

struct DecompileResult {
  bool ok = false;
  std::string source;                // lines ended by CR LF
  std::vector<std::string> reasons;  // why no source can give these bytes
};

struct DecompileOptions {
  // Control bytes (below 32, and 127) in commands and translations: as byte escapes wherever
  // the line still fits, so that the source reads on a terminal and in any editor, or as
  // themselves, which gives the shortest spelling.
  ControlBytes controls = ControlBytes::kEscaped;
};

// `fileName` only goes into the comment at the top of the source.
DecompileResult Decompile(const Driver& driver, const std::string& fileName,
                          const DecompileOptions& options = {});

}  // namespace wdc::reader
