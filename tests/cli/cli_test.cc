// The wdc program on real files: name mapping, -o, and the statuses of failed runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_folder.h"
#include "support/small_driver.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSource = wdc::test::kSmallDriverSource;
using wdc::test::kBanner;

struct Result {
  int status;
  std::string output;
};

class WdcProgram : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  bool exists(const std::string& name) const { return fs::exists(dir_ / name); }
  std::vector<std::string> entries(const fs::path& sub = "") const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / sub)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The directory written as the compiler sees it: "C:\TMP\WDC...".
  std::string dosDir() const {
    std::string d = "C:" + dir_.string();
    for (char& c : d) c = c == '/' ? '\\' : c;
    return d;
  }

  Result run(const std::string& arguments) {
    std::string out = (dir_ / ".out").string();
    std::string command =
        "cd '" + dir_.string() + "' && '" WDC_BINARY "' " + arguments + " > '" + out + "'";
    int raw = std::system(command.c_str());
    std::ifstream in(out, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(out);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text};
  }

  // Runs wdc with its standard output on a pipe whose reading end is already closed.
  int runIntoClosedPipe(const char* name) {
    int ends[2];
    if (pipe(ends) != 0) return -2;
    close(ends[0]);
    pid_t child = fork();
    if (child == 0) {
      signal(SIGPIPE, SIG_DFL);  // as a shell would start it
      dup2(ends[1], STDOUT_FILENO);
      if (chdir(dir_.c_str()) == 0) execl(WDC_BINARY, "wdc", name, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    int raw = 0;
    waitpid(child, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
  }

  wdc::test::ScratchFolder scratch_{"wdc-cli"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(WdcProgram, FindsTheSourceWhateverItsCaseAndWritesTheOutputBeside) {
  write("Prn.Wd", kSource);
  Result r = run("prn");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, kBanner);
  EXPECT_EQ(entries(), (std::vector<std::string>{"PRN.WDR", "Prn.Wd"}));
}

TEST_F(WdcProgram, RewritesAnExistingOutputOfAnotherCase) {
  write("prn.wd", kSource);
  write("prn.wdr", "old");
  EXPECT_EQ(run("-q PRN.WD").status, 0);
  EXPECT_EQ(entries(), (std::vector<std::string>{"prn.wd", "prn.wdr"}));
  EXPECT_GT(fs::file_size(dir_ / "prn.wdr"), 3u);
}

TEST_F(WdcProgram, TakesAnAbsoluteSourceNameWithTheDrive) {
  write("prn.wd", kSource);
  fs::create_directory(dir_ / "elsewhere");
  Result r = run("-q '" + dosDir() + "\\PRN'");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(exists("PRN.WDR"));
}

TEST_F(WdcProgram, OutputNamesFromMinusO) {
  struct Case {
    const char* option;
    const char* file;  // relative to the test directory
  };
  const Case cases[] = {
      {"-oOUT", "OUT.WDR"},
      {"-oOUT.BIN", "OUT.WDR"},
      {"'-oSUB\\OUT'", "sub/OUT.WDR"},
      {"-osub/out", "sub/OUT.WDR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    write("prn.wd", kSource);
    fs::create_directory(dir_ / "sub");
    Result r = run(std::string("-q prn ") + c.option);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_TRUE(exists(c.file));
    EXPECT_FALSE(exists("PRN.WDR"));
    fs::remove_all(dir_ / "sub");
    fs::remove(dir_ / c.file);
  }
}

TEST_F(WdcProgram, AbsoluteOutputNameFromMinusO) {
  write("prn.wd", kSource);
  fs::create_directory(dir_ / "Drivers");
  Result r = run("-q prn '-o" + dosDir() + "\\DRIVERS\\LASER'");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(exists("Drivers/LASER.WDR"));
}

TEST_F(WdcProgram, FailedRunsCreateNoFile) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"prn -oVERYLONGNAME", "Illegal output file name"},
      {"prn -oOUT.ABCD", "Illegal output file name"},
      {"prn -oNET::OUT", "Illegal output file name"},
      {"prn -oAB:OUT", "Illegal output file name"},
      {"'prn' '-oD:\\X'", "Cannot create output file"},
      {"prn '-oNOWHERE\\OUT'", "Cannot create output file"},
      // Names without a base name: no such file can be made on the original host.
      {"prn -o", "Cannot create output file"},
      {"prn -ofolder.wd/", "Cannot create output file"},
      {"prn -oC:", "Cannot create output file"},

      {"absent", "Cannot find input file"},
      {"folder", "Cannot find input file"},
      {"fifo", "Cannot find input file"},  // refused at once, not waited on for a writer
      {"prn.txt", "Extention, if specified, must be .WD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    write("prn.wd", kSource);
    fs::create_directory(dir_ / "folder.wd");
    if (!exists("fifo.wd")) {
      ASSERT_EQ(mkfifo((dir_ / "fifo.wd").c_str(), 0600), 0);
    }
    Result r = run(c.arguments);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, std::string(kBanner) + c.message + "\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"fifo.wd", "folder.wd", "prn.wd"}));
  }
}

TEST_F(WdcProgram, AFullDiskIsReportedAndLeavesNoOutput) {
  write("prn.wd", kSource);
  write("PRN.WDR", "an older driver");
  // A limit on the size of files that lets no byte be written, set as a shell's "ulimit -f"
  // would; the console goes to a pipe, which the limit does not touch.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  pid_t child = fork();
  if (child == 0) {
    rlimit none{0, 0};
    signal(SIGXFSZ, SIG_DFL);
    dup2(ends[1], STDOUT_FILENO);
    if (setrlimit(RLIMIT_FSIZE, &none) == 0 && chdir(dir_.c_str()) == 0) {
      execl(WDC_BINARY, "wdc", "-q", "prn", static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  close(ends[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<size_t>(n));
  }
  close(ends[0]);
  int raw = 0;
  waitpid(child, &raw, 0);
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(output, "Error PRN.WD 19: Cannot write output file\r\n");
  EXPECT_EQ(entries(), (std::vector<std::string>{"prn.wd"}));
}

TEST_F(WdcProgram, ErrorsLeaveNoOutput) {
  write("prn.wd", "BOGUS\r\n");
  Result r = run("-q prn");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "Error PRN.WD 1: Illegal command BOGUS\r\n");
  EXPECT_EQ(entries(), (std::vector<std::string>{"prn.wd"}));
}

// Two sources whose raw code page 850 names fold alike (0x86 to 0x8F): the name on the
// command line folds to 0x8F, and the file of that very name is read, not the one that
// comes first in byte order, so the errors belong to the name they print.
TEST_F(WdcProgram, OfTwoRawNamesFoldingAlikeTheExactOneIsRead) {
  write("\x86.WD", "UPPER_FROM_86\r\n");
  write("\x8F.WD", "UPPER_FROM_8F\r\n");
  for (const char* name : {"'\x8F'", "'\x86'", "'\x8F.WD'"}) {
    Result r = run(std::string("-q ") + name);
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(r.output, "Error \x8F.WD 1: Illegal command UPPER_FROM_8F\r\n") << name;
  }
  write("\x8F.WD", kSource);
  EXPECT_EQ(run("-q '\x8F'").output, "");
  EXPECT_EQ(entries(), (std::vector<std::string>{"\x86.WD", "\x8F.WD", "\xC3\x85.WDR"}));
}

TEST_F(WdcProgram, AConsoleThatCannotBeWrittenDoesNotEndTheRun) {
  std::string errors;
  for (int i = 0; i < 2000; ++i) errors += "BOGUS\r\n";  // far more than one console buffer
  write("good.wd", kSource);
  write("bad.wd", errors);
  EXPECT_EQ(runIntoClosedPipe("good"), 0);
  EXPECT_EQ(runIntoClosedPipe("bad"), 0);
  EXPECT_EQ(entries(), (std::vector<std::string>{"GOOD.WDR", "bad.wd", "good.wd"}));
}

}  // namespace
