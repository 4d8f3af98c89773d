// One run of the compiler on PRN.WD in memory, with the outcome in a form tests can check.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/run.h"
#include "hosts/memory_platform.h"

namespace wdc::faults {

inline MemoryPlatform::Bytes Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The console split at CR LF; a text after the last CR LF becomes a line of its own.
inline std::vector<std::string> Lines(const std::string& console) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < console.size()) {
    size_t end = console.find("\r\n", start);
    if (end == std::string::npos) end = console.size();
    lines.push_back(console.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline size_t CountLinesEndingWith(const std::string& console, const std::string& text) {
  size_t n = 0;
  for (const std::string& line : Lines(console)) {
    if (line.size() >= text.size() &&
        line.compare(line.size() - text.size(), text.size(), text) == 0) {
      ++n;
    }
  }
  return n;
}

// The in-memory platform, counting the reads that failed; it can also fail every read.
class TestPlatform : public MemoryPlatform {
 public:
  bool everyReadFails = false;
  int failedReads = 0;

  int read(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) override {
    int s = everyReadFails ? -1 : MemoryPlatform::read(file, buffer, capacity, count);
    if (s != 0) ++failedReads;
    return s;
  }
};

// `wdc -q prn` on `source`; the platform stays open for inspection and more faults.
struct FaultRun {
  TestPlatform platform;
  int status = -1;

  explicit FaultRun(const std::string& source) { platform.files["PRN.WD"] = Bytes(source); }
  explicit FaultRun(MemoryPlatform::Bytes source) { platform.files["PRN.WD"] = std::move(source); }

  int run() {
    status = RunCompiler(platform, "-q prn", 6);
    return status;
  }
  bool hasDriver() const { return platform.files.count("PRN.WDR") != 0; }
  const MemoryPlatform::Bytes& driver() const { return platform.files.at("PRN.WDR"); }
  std::vector<std::string> lines() const { return Lines(platform.console); }
};

// A run returns every heap block and closes every file, however it ended.
inline void ExpectNothingLeftOver(const MemoryPlatform& p) {
  EXPECT_EQ(p.openFiles(), 0u);
  EXPECT_EQ(p.liveAllocations, 0);
}

// How many heap blocks a run takes before it reads the source: the smallest number of
// successful allocations with which an empty source compiles.
inline int64_t AllocationsBeforeCompiling() {
  for (int64_t n = 0; n < 64; ++n) {
    FaultRun r("");
    r.platform.allocationsBeforeFailure = n;
    if (r.run() == kExitCompiled && r.hasDriver()) return n;
  }
  ADD_FAILURE() << "an empty source never compiled";
  return 0;
}

}  // namespace wdc::faults
