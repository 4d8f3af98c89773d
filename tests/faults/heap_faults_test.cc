// An exhausted heap: in the lists it is an error of the source, in a command copy a fatal stop.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "fault_run.h"

namespace wdc::faults {
namespace {

constexpr const char* kFatal = "\r\nTARVO UNRECOVERABLE ERROR 20 11";

// Every list and every command copy in use, and no error.
const char kFullSource[] =
    "COMMANDS\r\n"
    "RESET <27>E\r\n"
    "BOLD_ON \"<27>(s3B\"\r\n"
    "END_COMMANDS\r\n"
    "TRANSLATES T\r\n"
    "128:65 129:\"ue\"\r\n"
    "END_TRANSLATES\r\n"
    "WIDTHS W\r\n"
    "65:10 66:12\r\n"
    "END_WIDTHS\r\n"
    "TYPEFACE A\r\n"
    "NAME Alpha\r\n"
    "TYPE TIMES_ROMAN\r\n"
    "PROPORTIONAL\r\n"
    "TRANSLATE T\r\n"
    "FONT\r\n"
    "HEIGHT 120\r\n"
    "WIDTH W\r\n"
    "COMMAND <27>(s1P\r\n"
    "END_FONT\r\n"
    "END_TYPEFACE\r\n"
    "TYPEFACE M\r\n"
    "NAME Mono\r\n"
    "TYPE COURIER\r\n"
    "FONT\r\n"
    "HEIGHT 240\r\n"
    "WIDTH 12\r\n"
    "COMMAND <27>(s10H\r\n"
    "FONT\r\n"
    "HEIGHT 120\r\n"
    "WIDTH 6\r\n"
    "COMMAND <27>(s20H\r\n"
    "END_FONT\r\n"
    "END_TYPEFACE\r\n"
    "MODEL\r\n"
    "NAME \"Model One\"\r\n"
    "NAME \"Model Two\"\r\n"
    "MIN_X 300\r\n"
    "MIN_Y 300\r\n"
    "TYPEFACE A M\r\n"
    "END_MODEL\r\n";

// Each list operation on its own, failing for want of a node; a later line must still be
// compiled and reported, which shows that the compilation went on.
struct ListCase {
  const char* name;
  const char* source;
  int nodesBefore;  // list nodes taken before the one that fails
  const char* outOfMemoryLine;
  const char* laterError;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

const ListCase kListCases[] = {
    {"symbol of a WIDTHS block", "WIDTHS W\r\nEND_WIDTHS\r\nXYZ\r\n", 0,
     "Error PRN.WD 1: Out of memory!", "Error PRN.WD 3: Illegal command XYZ"},
    {"second symbol", "WIDTHS W\r\nEND_WIDTHS\r\nTRANSLATES T\r\nEND_TRANSLATES\r\nXYZ\r\n", 1,
     "Error PRN.WD 3: Out of memory!", "Error PRN.WD 5: Illegal command XYZ"},
    {"model name", "MODEL\r\nMIN_X 1\r\nMIN_Y 1\r\nNAME A\r\nTYPEFACE\r\nEND_MODEL\r\nXYZ\r\n", 0,
     "Error PRN.WD 4: Out of memory!", "Error PRN.WD 7: Illegal command XYZ"},
    {"font command", "TYPEFACE A\r\nFONT\r\nCOMMAND <27>X\r\nEND_FONT\r\nEND_TYPEFACE\r\nXYZ\r\n",
     1, "Error PRN.WD 3: Out of memory!", "Error PRN.WD 6: Illegal command XYZ"},
};

class ListOutOfMemory : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListOutOfMemory, IsAnErrorOfTheSourceAndLeavesNoDriver) {
  const ListCase& c = GetParam();
  FaultRun r(c.source);
  r.platform.allocationsBeforeFailure = AllocationsBeforeCompiling() + c.nodesBefore;
  EXPECT_EQ(r.run(), kExitCompiled);
  std::vector<std::string> lines = r.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], c.outOfMemoryLine);
  EXPECT_EQ(CountLinesEndingWith(r.platform.console, "Out of memory!"), 1u) << r.platform.console;
  EXPECT_EQ(CountLinesEndingWith(r.platform.console, c.laterError), 1u) << r.platform.console;
  EXPECT_FALSE(r.hasDriver());
  ExpectNothingLeftOver(r.platform);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListOutOfMemory, ::testing::ValuesIn(kListCases),
                         [](const auto& param_info) {
                           std::string n = param_info.param.name;
                           for (char& ch : n)
                             ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

TEST(CommandCopyOutOfMemory, StopsAtOnceAndRemovesTheHalfWrittenDriver) {
  FaultRun r("COMMANDS\r\nRESET <27>E\r\nEND_COMMANDS\r\nXYZ\r\n");
  r.platform.files["PRN.WDR"] = Bytes("a driver of an earlier run");
  r.platform.allocationsBeforeFailure = AllocationsBeforeCompiling();
  EXPECT_EQ(r.run(), kExitHelpOrFatal);
  // Nothing after the stop: the line XYZ is never reached.
  EXPECT_EQ(r.platform.console, kFatal);
  EXPECT_FALSE(r.hasDriver());
  ExpectNothingLeftOver(r.platform);
}

TEST(CommandCopyOutOfMemory, FollowsTheErrorsFoundBeforeIt) {
  FaultRun r("XYZ\r\nCOMMANDS\r\nRESET <27>E\r\nBOLD_ON <27>B\r\nEND_COMMANDS\r\n");
  // The first command is copied, the second is not; the first must be returned too.
  r.platform.allocationsBeforeFailure = AllocationsBeforeCompiling() + 1;
  EXPECT_EQ(r.run(), kExitHelpOrFatal);
  EXPECT_EQ(r.platform.console, std::string("Error PRN.WD 1: Illegal command XYZ\r\n") + kFatal);
  EXPECT_FALSE(r.hasDriver());
  ExpectNothingLeftOver(r.platform);
}

// Whichever allocation of a full source fails, the run ends in one of the three ways an
// exhausted heap allows, with nothing left behind; with heap enough it gives the driver.
TEST(HeapExhaustion, AtEveryAllocationOfAFullSource) {
  FaultRun reference(kFullSource);
  ASSERT_EQ(reference.run(), kExitCompiled);
  ASSERT_EQ(reference.platform.console, "");
  ASSERT_TRUE(reference.hasDriver());

  bool compiled = false;
  for (int64_t n = 0; n < 200 && !compiled; ++n) {
    SCOPED_TRACE("allocations that succeed: " + std::to_string(n));
    FaultRun r(kFullSource);
    r.platform.allocationsBeforeFailure = n;
    int status = r.run();
    const std::string& console = r.platform.console;
    ExpectNothingLeftOver(r.platform);
    if (console.empty()) {
      compiled = true;
      EXPECT_EQ(status, kExitCompiled);
      ASSERT_TRUE(r.hasDriver());
      EXPECT_EQ(r.driver(), reference.driver());
      continue;
    }
    EXPECT_FALSE(r.hasDriver()) << console;
    if (console == "\r\nINSUFFICIENT MEMORY\r\n") {
      EXPECT_EQ(status, kExitHelpOrFatal);
    } else if (console.size() >= std::string(kFatal).size() &&
               console.compare(console.size() - std::string(kFatal).size(), std::string::npos,
                               kFatal) == 0) {
      EXPECT_EQ(status, kExitHelpOrFatal);
    } else {
      EXPECT_EQ(status, kExitCompiled);
      EXPECT_GE(CountLinesEndingWith(console, ": Out of memory!"), 1u) << console;
    }
  }
  EXPECT_TRUE(compiled);
}

}  // namespace
}  // namespace wdc::faults
