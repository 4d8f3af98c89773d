// Compiling a source in memory, the way the tests of the reader need it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wdc::test {

struct Compiled {
  std::optional<std::vector<uint8_t>> driver;  // none when no output file remained
  std::string console;
};

// `wdc -q prn` over PRN.WD holding `source`.
Compiled CompileSource(const std::string& source);

}  // namespace wdc::test
