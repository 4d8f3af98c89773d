// A real full disk on the host: a limit on the size of files that lets no byte be written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "driver/run.h"
#include "hosts/host_platform.h"
#include "support/scratch_folder.h"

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
  test::ScratchFolder scratch_{"wdc-faults"};
  test::WorkingFolder inside_{scratch_.path()};
};

// Sets the limit on the size of the files this process writes for one scope, with the
// signal of a write past it ignored, as wdc does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  bool ok_ = false;
  void (*oldHandler_)(int) = SIG_DFL;
};

TEST_F(InScratchDirectory, DriverOnAFullDisk) {
  std::ofstream("PRN.WD", std::ios::binary) << "COMMANDS\r\nRESET <27>E\r\nEND_COMMANDS\r\n";
  std::ofstream("PRN.WDR", std::ios::binary) << "an older driver";

  auto host = std::make_unique<CapturingHost>();
  {
    FileSizeLimit full(0);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(RunCompiler(*host, "-q prn", 6), kExitCompiled);
  }
  const std::string suffix = ": Cannot write output file\r\n";
  ASSERT_GE(host->console.size(), suffix.size());
  EXPECT_EQ(host->console.rfind("Error PRN.WD ", 0), 0u) << host->console;
  EXPECT_EQ(host->console.substr(host->console.size() - suffix.size()), suffix);
  EXPECT_EQ(host->console.find("\r\n"), host->console.size() - 2) << "more than one line";
  // The name of the driver is gone, as after every error, and no partial file is left.
  struct stat left;
  EXPECT_NE(lstat("PRN.WDR", &left), 0);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    names.push_back(e.path().filename());
  }
  EXPECT_EQ(names, std::vector<std::string>{"PRN.WD"});
}

}  // namespace
}  // namespace wdc::faults
