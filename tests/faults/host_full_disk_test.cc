// A real full disk on the host: the driver is written to /dev/full, which takes no byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "driver/run.h"
#include "platform/host_platform.h"

namespace wdc::faults {
namespace {

class CapturingHost : public HostPlatform {
 public:
  void writeConsole(const char* bytes, size_t count) override { console.append(bytes, count); }
  std::string console;
};

// Runs in a fresh directory of its own and returns to the old one at the end.
class InScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wdc-faults-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof(old)), nullptr);
    old_ = old;
    ASSERT_EQ(chdir(scratch_.c_str()), 0);
  }
  void TearDown() override {
    if (!old_.empty()) {
      EXPECT_EQ(chdir(old_.c_str()), 0);
    }
    std::remove((scratch_ + "/PRN.WD").c_str());
    std::remove((scratch_ + "/PRN.WDR").c_str());
    rmdir(scratch_.c_str());
  }
  std::string scratch_;
  std::string old_;
};

TEST_F(InScratchDirectory, DriverOnAFullDisk) {
  struct stat full;
  if (stat("/dev/full", &full) != 0) GTEST_SKIP() << "no /dev/full on this host";
  std::ofstream("PRN.WD", std::ios::binary) << "COMMANDS\r\nRESET <27>E\r\nEND_COMMANDS\r\n";
  ASSERT_EQ(symlink("/dev/full", "PRN.WDR"), 0);

  auto host = std::make_unique<CapturingHost>();
  EXPECT_EQ(RunCompiler(*host, "-q prn", 6), kExitCompiled);
  const std::string suffix = ": Cannot write output file\r\n";
  ASSERT_GE(host->console.size(), suffix.size());
  EXPECT_EQ(host->console.rfind("Error PRN.WD ", 0), 0u) << host->console;
  EXPECT_EQ(host->console.substr(host->console.size() - suffix.size()), suffix);
  EXPECT_EQ(host->console.find("\r\n"), host->console.size() - 2) << "more than one line";
  // The name of the driver is gone: no file claims to be a good driver.
  struct stat left;
  EXPECT_NE(lstat("PRN.WDR", &left), 0);
}

}  // namespace
}  // namespace wdc::faults
