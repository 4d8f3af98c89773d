// One end-to-end case of the compiler: a source, the console lines and the driver it gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wdc::test {

struct CompileCase {
  std::string name;
  // The bytes of PRN.WD.
  std::string source;
  // The console lines of `wdc -q prn`, without their CR LF.
  std::vector<std::string> console;
  // The bytes of PRN.WDR, or nothing when no output file remains.
  std::optional<std::vector<uint8_t>> driver;
};

// Every end-to-end case of the compiler, for the tests of other tools that read its output.
const std::vector<CompileCase>& AllCompileCases();

}  // namespace wdc::test
