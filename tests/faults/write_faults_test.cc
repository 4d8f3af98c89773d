// The output cannot be written (a full disk): one message, and no driver is left behind.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "fault_run.h"

namespace wdc::faults {
namespace {

const char kSource[] =
    "COMMANDS\r\nRESET <27>E\r\nEND_COMMANDS\r\n"
    "WIDTHS W\r\n65:10 66:12\r\nEND_WIDTHS\r\n"
    "TRANSLATES T\r\n128:65\r\nEND_TRANSLATES\r\n";

void ExpectOneWriteFailure(const FaultRun& r) {
  EXPECT_EQ(r.status, kExitCompiled);
  std::vector<std::string> lines = r.lines();
  ASSERT_EQ(lines.size(), 1u) << r.platform.console;
  EXPECT_TRUE(
      std::regex_match(lines[0], std::regex("Error PRN\\.WD [0-9]+: Cannot write output file")))
      << lines[0];
  EXPECT_FALSE(r.hasDriver());
  ExpectNothingLeftOver(r.platform);
}

// Every write of a run, the prefix placeholder and the prefix at the end included, is
// made to fail in turn: by the byte at which the disk is full.
TEST(WriteFailure, AtEveryByteOfTheDriver) {
  FaultRun reference(kSource);
  ASSERT_EQ(reference.run(), kExitCompiled);
  ASSERT_EQ(reference.platform.console, "");
  // The prefix is written twice: as a placeholder and at the end.
  const int64_t written = static_cast<int64_t>(reference.driver().size()) + 4;
  for (int64_t full = 0; full < written; ++full) {
    SCOPED_TRACE("bytes that fit on the disk: " + std::to_string(full));
    FaultRun r(kSource);
    r.platform.failWriteAfterBytes = full;
    r.run();
    ExpectOneWriteFailure(r);
  }
}

TEST(WriteFailure, ReturningToTheStartFails) {
  FaultRun r(kSource);
  r.platform.failSeek = true;
  r.run();
  ExpectOneWriteFailure(r);
}

TEST(WriteFailure, ClosingTheDriverFails) {
  FaultRun r(kSource);
  r.platform.failClose = true;
  r.run();
  ExpectOneWriteFailure(r);
}

// After an error of the source nothing more is written, so a full disk adds no message.
TEST(WriteFailure, AfterAnErrorOfTheSourceAddsNothing) {
  FaultRun r(std::string("XYZ\r\n") + kSource);
  r.platform.failWriteAfterBytes = 20;
  EXPECT_EQ(r.run(), kExitCompiled);
  EXPECT_EQ(r.platform.console, "Error PRN.WD 1: Illegal command XYZ\r\n");
  EXPECT_FALSE(r.hasDriver());
  ExpectNothingLeftOver(r.platform);
}

TEST(WriteFailure, TheDriverCannotBeCreated) {
  FaultRun r(kSource);
  r.platform.failCreate = true;
  EXPECT_NE(r.run(), kExitCompiled);
  EXPECT_EQ(r.platform.console, "Cannot create output file\r\n");
  EXPECT_FALSE(r.hasDriver());
  ExpectNothingLeftOver(r.platform);
}

}  // namespace
}  // namespace wdc::faults
