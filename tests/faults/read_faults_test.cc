// The source cannot be read to its end: one message, the pass ends, and no driver remains.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fault_run.h"

namespace wdc::faults {
namespace {

// A clean source of 23 lines: a COMMANDS block, then comment lines.
std::string Source() {
  std::string s = "COMMANDS\r\nRESET <27>E\r\nEND_COMMANDS\r\n";
  for (int i = 4; i <= 23; ++i) s += "! comment line " + std::to_string(i) + "\r\n";
  return s;
}

size_t StartOfLine(const std::string& source, int line) {
  size_t at = 0;
  for (int n = 1; n < line; ++n) at = source.find("\r\n", at) + 2;
  return at;
}

struct ReadCase {
  const char* name;
  int open;          // 1: the first pass, 2: the second pass
  int line;          // the line being read when the file system fails
  size_t intoLine;   // bytes of that line delivered before the failure
  size_t readChunk;  // 0: whole blocks
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

const ReadCase kReadCases[] = {
    {"FirstByteOfTheSource", 1, 1, 0, 0},          {"InsideTheBlockInTheFirstPass", 1, 2, 3, 0},
    {"StartOfALineInTheFirstPass", 1, 10, 0, 0},   {"MiddleOfALineInTheFirstPass", 1, 17, 5, 0},
    {"SmallReadsInTheFirstPass", 1, 12, 4, 7},     {"InsideTheBlockInTheSecondPass", 2, 2, 6, 0},
    {"MiddleOfALineInTheSecondPass", 2, 20, 2, 0}, {"SmallReadsInTheSecondPass", 2, 5, 1, 3},
};

class ReadFailure : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadFailure, IsReportedOnceAndLeavesNoDriver) {
  const ReadCase& c = GetParam();
  const std::string source = Source();
  FaultRun r(source);
  r.platform.failReadOnOpenNumber = c.open;
  r.platform.failReadAfterBytes = static_cast<int64_t>(StartOfLine(source, c.line) + c.intoLine);
  r.platform.readChunk = c.readChunk;
  EXPECT_EQ(r.run(), kExitCompiled);
  const std::string expected =
      "Error PRN.WD " + std::to_string(c.line) + ": Cannot read input file";
  EXPECT_EQ(CountLinesEndingWith(r.platform.console, ": Cannot read input file"), 1u)
      << r.platform.console;
  EXPECT_EQ(CountLinesEndingWith(r.platform.console, expected), 1u) << r.platform.console;
  // The failed read is not tried again.
  EXPECT_EQ(r.platform.failedReads, 1);
  EXPECT_EQ(r.platform.opensForReading, 2);
  EXPECT_FALSE(r.hasDriver());
  ExpectNothingLeftOver(r.platform);
}

INSTANTIATE_TEST_SUITE_P(Source, ReadFailure, ::testing::ValuesIn(kReadCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ReadFailure, ReopeningForTheSecondPassFails) {
  FaultRun r(Source());
  r.platform.failOpenForReadingNumber = 2;
  EXPECT_EQ(r.run(), kExitCompiled);
  EXPECT_EQ(CountLinesEndingWith(r.platform.console, ": Cannot read input file"), 1u)
      << r.platform.console;
  EXPECT_FALSE(r.hasDriver());
  ExpectNothingLeftOver(r.platform);
}

// A file that can be opened but never read: no pass may go on trying, and each reports the
// failure at most once.
TEST(ReadFailure, EveryReadFails) {
  FaultRun r(Source());
  r.platform.everyReadFails = true;
  EXPECT_EQ(r.run(), kExitCompiled);
  EXPECT_LE(r.platform.failedReads, 2);
  size_t reports =
      CountLinesEndingWith(r.platform.console, "Error PRN.WD 1: Cannot read input file");
  EXPECT_GE(reports, 1u);
  EXPECT_LE(reports, 2u);
  EXPECT_EQ(reports, r.lines().size()) << r.platform.console;
  EXPECT_FALSE(r.hasDriver());
  ExpectNothingLeftOver(r.platform);
}

}  // namespace
}  // namespace wdc::faults
