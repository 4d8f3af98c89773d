// A run stopped at any call of the platform, as by a kill or a power cut, leaves the older
// driver or the new one whole, and at most the unfinished new file beside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fault_run.h"
#include "support/small_driver.h"

namespace wdc::faults {
namespace {

// Each case runs once to the end to count its platform calls, then runs again once per call,
// stopped there. The files as they stood at the stop are checked against the older driver and the
// one the full run made. Both runs need the same source, read size and fault, or call n would not
// be the same point.
constexpr const char* kGood = wdc::test::kSmallDriverSource;

struct StopCase {
  const char* name;
  std::string source;
  // Empty for a case without a fault, so it is tested before the call: calling an empty
  // std::function throws.
  std::function<void(MemoryPlatform&)> fault;
  bool compiles;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StoppedRun : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedRun, LeavesTheOlderDriverOrTheNewOneWhole) {
  const StopCase& c = GetParam();
  const MemoryPlatform::Bytes older = Bytes("an older driver");
  FaultRun whole(c.source);
  whole.platform.readChunk = 64;  // many reads, so that stops fall inside both passes
  whole.platform.files["PRN.WDR"] = older;
  if (c.fault) c.fault(whole.platform);
  whole.run();
  // A case marked false must end without a driver, although an older one was there at the start.
  ASSERT_EQ(whole.hasDriver(), c.compiles);
  const int64_t calls = whole.platform.calls;
  ASSERT_GT(calls, 10);

  for (int64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE("stopped at call " + std::to_string(n) + " of " + std::to_string(calls));
    FaultRun r(c.source);
    r.platform.readChunk = 64;
    r.platform.files["PRN.WDR"] = older;
    r.platform.stopAtCall = n;
    if (c.fault) c.fault(r.platform);
    r.run();
    // Proves that the replay got as far as call n; otherwise there is no stop to judge.
    ASSERT_TRUE(r.platform.stopped);
    const auto& disk = r.platform.filesAtStop;
    ASSERT_EQ(disk.count("PRN.WD"), 1u);
    EXPECT_EQ(disk.at("PRN.WD"), Bytes(c.source));
    auto driver = disk.find("PRN.WDR");
    if (driver != disk.end()) {
      // The new driver is looked up only when the case compiles, as otherwise the full run left
      // none.
      EXPECT_TRUE(driver->second == older || (c.compiles && driver->second == whole.driver()));
    }
    for (const auto& [name, bytes] : disk) {
      if (name == "PRN.WD" || name == "PRN.WDR") continue;
      // Only the first temporary name is allowed, so a second unfinished file fails here.
      EXPECT_EQ(name, MemoryPlatform::TemporaryName("PRN.WDR", 1));
    }
  }
}

const StopCase kCases[] = {
    {"Good", kGood, nullptr, true},
    {"WithAnError", std::string(kGood) + "BOGUS\r\n", nullptr, false},
    {"FullDisk", kGood, [](MemoryPlatform& p) { p.failWriteAfterBytes = 40; }, false},
    {"FailedSeek", kGood, [](MemoryPlatform& p) { p.failSeek = true; }, false},
    {"FailedCommit", kGood, [](MemoryPlatform& p) { p.failClose = true; }, false},
    {"FailedReadInTheSecondPass", kGood,
     [](MemoryPlatform& p) {
       p.failReadOnOpenNumber = 2;
       // Past the first read of 64 bytes, so the second pass has already taken in some source.
       p.failReadAfterBytes = 100;
     },
     false},
    {"HeapExhausted", kGood, [](MemoryPlatform& p) { p.allocationsBeforeFailure = 4; }, false},
};

INSTANTIATE_TEST_SUITE_P(Faults, StoppedRun, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace wdc::faults
