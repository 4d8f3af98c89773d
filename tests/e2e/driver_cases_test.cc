// Whole runs with their own command lines: help text, banner, names, exit statuses and faults.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/run_compiler.h"

namespace wdc::test {
namespace {

// Runs the compiler in a MemoryPlatform with varied command lines and faults, then checks status,
// console and files. DriverCases supplies the rows of one parameterized test, which stores the
// source, applies the row's setup, runs and compares. The HeapExhaustion tests instead repeat a
// run with a growing allocation allowance until the wanted failure shows. Every run gets a fresh
// platform, so files and faults do not carry over to the next.
const std::vector<std::string> kBanner = {
    "Printer Driver Translater Version 1.03",
    "Copyright (C) 2026 The wdc authors",
    "",
};

// The help begins with the banner lines and is expected whole even with -q.
const std::vector<std::string> kHelp = {
    "Printer Driver Translater Version 1.03",
    "Copyright (C) 2026 The wdc authors",
    "",
    "Parameters: <file> [-h]",
    "    <file>          Printer driver (.WD) source input file",
    "    -h              give help",
    "    -q              quiet mode",
    "    -o<outfile>     output file, defaults to <file>.wdr",
    "Output:",
    "    <file>.wdr      Compiled printer driver",
};

const std::string kGoodSource = lines({"COMMANDS", "RESET <27>E", "END_COMMANDS"});
// RESET fills slot 0 with the bytes 27 and E, so the commands record is 25 + 2 = 27 bytes and the
// record table holds 4, 14 and 41.
const Bytes kGoodDriver = driverFile({headerRecord(0, {}), commandsRecord({{0, Bytes{27, 'E'}}})});
const std::string kBadSource = lines({"COMMANDS", "BOGUS", "END_COMMANDS"});

// The first list is taken by value, so kBanner is copied and stays unchanged for the other rows.
std::vector<std::string> With(std::vector<std::string> first,
                              const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// Rows fill the fields by position, so a new field belongs at the end, with a default. Rows that
// stop before outputName expect that no PRN.WDR remains.
struct DriverCase {
  std::string name;
  std::string commandTail;
  // The source in PRN.WD; none when empty.
  std::string source;
  // Changes the platform after the source is stored and before the run, to plant a file, shorten
  // the reads or arm a fault; nullptr leaves it as it is.
  std::function<void(MemoryPlatform&)> setup;
  // 1 goes with the help, 255 with a refused extension, a source not found or an output that
  // cannot be created, and 0 with the other rows, even those with error lines.
  int status;
  std::vector<std::string> console;
  // The file of the compiled driver and its bytes, or none when no file may remain.
  std::string outputName = "PRN.WDR";
  std::optional<Bytes> driver;
  // The key under which the source is stored. It must match the name formed from the command tail,
  // as c:\drivers\prn becomes C:\DRIVERS\PRN.WD, unless the row wants the source not to be found.
  std::string sourceName = "PRN.WD";
};

void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.name; }

// With five positional words the first is compiled; a sixth gives the help. The extension given to
// -o is replaced, so -oOUT.BIN writes C:\WORK\OUT.WDR, while the relative -o..\OUT writes
// C:..\OUT.WDR. A dot in a directory name counts against the extension, so ..\src\prn.wd is
// refused although it ends in .wd.
const std::vector<DriverCase>& DriverCases() {
  static const std::vector<DriverCase> cases = {
      {"help_for_an_empty_command_line", "", kGoodSource, nullptr, 1, kHelp},
      {"help_for_blanks_only", "  \t ", kGoodSource, nullptr, 1, kHelp},
      {"help_for_quiet_alone", "-q", kGoodSource, nullptr, 1, kHelp},
      {"help_with_a_source_name", "-h prn", kGoodSource, nullptr, 1, kHelp},
      {"help_quiet_has_no_effect", "-q -H prn", kGoodSource, nullptr, 1, kHelp},
      {"help_for_six_positional_words", "prn b c d e f", kGoodSource, nullptr, 1, kHelp},
      {"help_for_an_unknown_flag", "-x prn", kGoodSource, nullptr, 1, kHelp},
      {"help_for_joined_switches", "-hq prn", kGoodSource, nullptr, 1, kHelp},
      {"help_for_a_lone_dash", "prn -", kGoodSource, nullptr, 1, kHelp},
      {"help_for_two_output_flags", "-oA -oB prn", kGoodSource, nullptr, 1, kHelp},

      {"banner_then_compile", "prn", kGoodSource, nullptr, 0, kBanner, "PRN.WDR", kGoodDriver},
      {"quiet_compile", "-q prn", kGoodSource, nullptr, 0, {}, "PRN.WDR", kGoodDriver},
      {"quiet_after_the_name", "prn -Q", kGoodSource, nullptr, 0, {}, "PRN.WDR", kGoodDriver},
      {"extension_given", "-q prn.wd", kGoodSource, nullptr, 0, {}, "PRN.WDR", kGoodDriver},
      {"extension_in_mixed_case", "-q PRN.Wd", kGoodSource, nullptr, 0, {}, "PRN.WDR", kGoodDriver},
      {"five_positional_words",
       "-q prn other b c d",
       kGoodSource,
       nullptr,
       0,
       {},
       "PRN.WDR",
       kGoodDriver},
      {"reads_of_one_byte",
       "-q prn",
       kGoodSource,
       [](MemoryPlatform& p) { p.readChunk = 1; },
       0,
       {},
       "PRN.WDR",
       kGoodDriver},
      {"output_name_with_drive_and_directory",
       "-q prn -oD:\\DRV\\OUT",
       kGoodSource,
       nullptr,
       0,
       {},
       "D:\\DRV\\OUT.WDR",
       kGoodDriver},
      {"output_name_with_a_relative_directory",
       "-q -o..\\OUT prn",
       kGoodSource,
       nullptr,
       0,
       {},
       "C:..\\OUT.WDR",
       kGoodDriver},
      {"output_name_from_minus_o",
       "-q prn -oOUT.BIN",
       kGoodSource,
       nullptr,
       0,
       {},
       "C:\\WORK\\OUT.WDR",
       kGoodDriver},

      {"source_beside_its_directory",
       "-q c:\\drivers\\prn",
       kGoodSource,
       nullptr,
       0,
       {},
       "C:\\DRIVERS\\PRN.WDR",
       kGoodDriver,
       "C:\\DRIVERS\\PRN.WD"},
      {"error_lines_name_the_source_as_formed",
       "-q c:\\drivers\\Prn.wD",
       kBadSource,
       nullptr,
       0,
       {"Error C:\\DRIVERS\\PRN.WD 2: Illegal command BOGUS"},
       "C:\\DRIVERS\\PRN.WDR",
       std::nullopt,
       "C:\\DRIVERS\\PRN.WD"},
      {"bad_extension_txt", "prn.txt", kGoodSource, nullptr, 255,
       With(kBanner, {"Extention, if specified, must be .WD"})},
      {"bad_extension_dot_only",
       "-q prn.",
       kGoodSource,
       nullptr,
       255,
       {"Extention, if specified, must be .WD"}},
      {"bad_extension_wdx",
       "-q prn.wdx",
       kGoodSource,
       nullptr,
       255,
       {"Extention, if specified, must be .WD"}},
      {"bad_extension_from_a_directory_dot",
       "-q ..\\src\\prn.wd",
       kGoodSource,
       nullptr,
       255,
       {"Extention, if specified, must be .WD"}},
      {"bad_extension_dotted_directory",
       "-q c:\\my.dir\\prn",
       kGoodSource,
       nullptr,
       255,
       {"Extention, if specified, must be .WD"}},

      {"missing_source", "nofile", kGoodSource, nullptr, 255,
       With(kBanner, {"Cannot find input file"})},
      {"source_with_errors_leaves_no_output",
       "-q prn",
       kBadSource,
       [](MemoryPlatform& p) {
         // Plants an older driver. The compile with errors must remove it, since this row expects
         // no PRN.WDR afterwards.
         p.files["PRN.WDR"] = Bytes{1, 2, 3};
       },
       0,
       {"Error PRN.WD 2: Illegal command BOGUS"}},
      {"errors_printed_after_the_banner", "prn", kBadSource, nullptr, 0,
       With(kBanner, {"Error PRN.WD 2: Illegal command BOGUS"})},
      {"output_cannot_be_created",
       "-q prn",
       kGoodSource,
       [](MemoryPlatform& p) { p.failCreate = true; },
       255,
       {"Cannot create output file"}},
      // The second pass then meets the end of the source at once: BOGUS is never read.
      {"source_cannot_be_opened_again",
       "-q prn",
       kBadSource,
       [](MemoryPlatform& p) { p.failOpenForReadingNumber = 2; },
       0,
       {"Error PRN.WD 0: Cannot read input file"}},
  };
  return cases;
}

class DriverCaseTest : public testing::TestWithParam<DriverCase> {};

TEST_P(DriverCaseTest, StatusConsoleAndFiles) {
  const DriverCase& c = GetParam();
  MemoryPlatform platform;
  platform.files[c.sourceName] = Bytes(c.source.begin(), c.source.end());
  if (c.setup) c.setup(platform);
  // Taken after setup, so the source is later compared with what the run was given.
  auto before = platform.files;
  RunOutcome outcome = RunOn(platform, c.commandTail, c.outputName);

  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.unterminated, "") << "console output does not end with CR LF";
  EXPECT_FALSE(outcome.brokenLine) << "stray CR or LF in: " << *outcome.brokenLine;
  EXPECT_TRUE(SameLines(c.console, outcome.lines));
  if (c.driver) {
    ASSERT_TRUE(outcome.driver) << "no " << c.outputName;
    EXPECT_TRUE(SameBytes(*c.driver, *outcome.driver));
  } else {
    EXPECT_FALSE(outcome.driver) << c.outputName << " remains";
  }
  EXPECT_EQ(platform.files[c.sourceName], before[c.sourceName]) << "the source was changed";
  // One source, plus the driver where one is expected; a planted PRN.WDR that survives would make
  // 2 and fail.
  size_t expectedFiles = 1 + (c.driver ? 1 : 0);
  EXPECT_EQ(platform.files.size(), expectedFiles) << "files other than the source and the output";
  EXPECT_EQ(platform.openFiles(), 0u);
}

// Row names become test names unchanged, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(All, DriverCaseTest, testing::ValuesIn(DriverCases()),
                         [](const testing::TestParamInfo<DriverCase>& param_info) {
                           return param_info.param.name;
                         });

// The heap runs out while a COMMANDS block stores a command: a fatal stop, not an error line.
// Which allocation that is depends on how many come before it, so each count is tried.
TEST(HeapExhaustion, FatalStopWhileStoringACommand) {
  const std::string source = lines({"COMMANDS", "RESET A", "BOLD_ON B", "END_COMMANDS"});
  bool stopped = false;
  // The allowance grows by one per run and the loop ends at the first fatal stop; 200 bounds it if
  // none comes.
  for (int allowed = 0; allowed < 200 && !stopped; ++allowed) {
    MemoryPlatform platform;
    platform.files["PRN.WD"] = Bytes(source.begin(), source.end());
    platform.allocationsBeforeFailure = allowed;
    std::string tail = "-q prn";
    RunOutcome outcome = RunOn(platform, tail);
    // Runs that end in another way, by success or by a different failure, are passed over
    // unchecked.
    if (platform.console.find("TARVO") == std::string::npos) continue;
    stopped = true;
    SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
    EXPECT_EQ(outcome.status, 1);
    // Compared raw, not by lines, because the text starts with CR LF and has none at its end.
    EXPECT_EQ(platform.console, "\r\nTARVO UNRECOVERABLE ERROR 20 11");
    EXPECT_FALSE(outcome.driver) << "PRN.WDR remains";
    // Even a fatal stop must leave no file open.
    EXPECT_EQ(platform.openFiles(), 0u);
  }
  EXPECT_TRUE(stopped) << "no run ended with the fatal stop";
}

// With the banner, the fatal stop begins on a line of its own after it.
TEST(HeapExhaustion, FatalStopAfterTheBanner) {
  const std::string source = lines({"COMMANDS", "RESET A", "END_COMMANDS"});
  bool stopped = false;
  for (int allowed = 0; allowed < 200 && !stopped; ++allowed) {
    MemoryPlatform platform;
    platform.files["PRN.WD"] = Bytes(source.begin(), source.end());
    platform.allocationsBeforeFailure = allowed;
    RunOutcome outcome = RunOn(platform, "prn");
    if (platform.console.find("TARVO") == std::string::npos) continue;
    stopped = true;
    // The banner ends with an empty line and the fatal text starts with CR LF, so two empty lines
    // stand between them.
    std::string expected;
    for (const std::string& line : kBanner) expected += line + "\r\n";
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(platform.console, expected + "\r\nTARVO UNRECOVERABLE ERROR 20 11");
    EXPECT_FALSE(outcome.driver);
  }
  EXPECT_TRUE(stopped);
}

// A list node that the heap cannot supply is an error of the source, and the run goes on.
TEST(HeapExhaustion, ListNodeIsAnErrorOfTheSource) {
  const std::string source = lines({"TRANSLATES T", "END_TRANSLATES", "XYZ"});
  bool reported = false;
  for (int allowed = 0; allowed < 200 && !reported; ++allowed) {
    MemoryPlatform platform;
    platform.files["PRN.WD"] = Bytes(source.begin(), source.end());
    platform.allocationsBeforeFailure = allowed;
    RunOutcome outcome = RunOn(platform, "-q prn");
    if (platform.console.find("Out of memory!") == std::string::npos) continue;
    reported = true;
    SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
    // Unlike the fatal stop, which gives 1, this failure is an ordinary error line and the status
    // stays 0.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(SameLines({"Error PRN.WD 1: Out of memory!", "Error PRN.WD 3: Illegal command XYZ"},
                          outcome.lines));
    EXPECT_EQ(outcome.unterminated, "");
    EXPECT_FALSE(outcome.driver) << "PRN.WDR remains";
  }
  EXPECT_TRUE(reported) << "no run reported the failed allocation";
}

}  // namespace
}  // namespace wdc::test
