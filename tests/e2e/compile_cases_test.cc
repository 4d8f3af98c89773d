// Runs every compile case: `wdc -q prn` on the case's PRN.WD, then console and driver compared.
#include <set>

#include <gtest/gtest.h>

#include "e2e/compile_case.h"
#include "e2e/run_compiler.h"

namespace wdc::test {
namespace {}  // namespace

// Failures name the case instead of dumping its bytes.
void PrintTo(const CompileCase& c, std::ostream* os) { *os << c.name; }

namespace {

class CompileCaseTest : public testing::TestWithParam<CompileCase> {};

// Errors in the source change the console and the driver but not the exit status, which must be 0
// for every case.
TEST_P(CompileCaseTest, ConsoleAndDriver) {
  const CompileCase& c = GetParam();
  MemoryPlatform platform;
  platform.files["PRN.WD"] = Bytes(c.source.begin(), c.source.end());
  RunOutcome outcome = RunOn(platform, "-q prn");

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.unterminated, "") << "console output does not end with CR LF";
  // The message is evaluated on failure alone, when brokenLine holds a value to read.
  EXPECT_FALSE(outcome.brokenLine) << "stray CR or LF in: " << *outcome.brokenLine;
  EXPECT_TRUE(SameLines(c.console, outcome.lines));
  if (c.driver) {
    // ASSERT leaves the test here, since the next line dereferences the driver.
    ASSERT_TRUE(outcome.driver) << "no PRN.WDR";
    EXPECT_TRUE(SameBytes(*c.driver, *outcome.driver));
  } else {
    EXPECT_FALSE(outcome.driver) << "PRN.WDR remains, " << outcome.driver->size() << " bytes";
  }
  EXPECT_EQ(platform.openFiles(), 0u);
  // A leftover temporary file would show in this count.
  EXPECT_EQ(platform.files.size(), c.driver ? 2u : 1u) << "files other than PRN.WD and PRN.WDR";
}

// Test names may hold just letters, digits and underscores; the cast keeps isalnum defined for
// bytes above 127.
std::string CaseName(const testing::TestParamInfo<CompileCase>& info) {
  std::string name;
  for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(All, CompileCaseTest, testing::ValuesIn(AllCompileCases()), CaseName);

// insert().second is false for a name already seen, so a repeat is reported by that name.
TEST(CompileCases, NamesAreUnique) {
  std::set<std::string> seen;
  for (const CompileCase& c : AllCompileCases()) EXPECT_TRUE(seen.insert(c.name).second) << c.name;
}

}  // namespace
}  // namespace wdc::test
