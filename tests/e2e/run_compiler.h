// One run of the compiler on an in-memory platform, and comparisons that show the first difference.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/driver_bytes.h"
#include "hosts/memory_platform.h"

namespace wdc::test {

struct RunOutcome {
  int status = 0;
  // Console lines without their CR LF.
  std::vector<std::string> lines;
  // Whatever follows the last CR LF.
  std::string unterminated;
  // A line that holds a CR or LF not part of a CR LF pair, if any.
  std::optional<std::string> brokenLine;
  std::optional<Bytes> driver;
};

// Runs the compiler with the command tail on the platform and collects what it left.
RunOutcome RunOn(MemoryPlatform& platform, std::string_view commandTail,
                 const std::string& outputName = "PRN.WDR");

// Splits console output into CR LF lines.
void SplitConsole(const std::string& console, RunOutcome& outcome);

testing::AssertionResult SameBytes(const Bytes& expected, const Bytes& actual);
testing::AssertionResult SameLines(const std::vector<std::string>& expected,
                                   const std::vector<std::string>& actual);

}  // namespace wdc::test
