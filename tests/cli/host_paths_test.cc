// Folded names mapped to host paths: drives, separators and case-insensitive components.
#include "hosts/host_paths.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class HostPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "Sub" / "deep");
    std::ofstream(dir_ / "Sub" / "deep" / "prn.wd") << "x";
    std::ofstream(dir_ / "Sub" / "Both.wd") << "x";
    std::ofstream(dir_ / "Sub" / "BOTH.WD") << "x";
    std::ofstream(dir_ / "Sub" / "both.Wd") << "x";
    // Code page 850 names copied byte for byte from an old disk: 0x86 folds to 0x8F.
    fs::create_directories(dir_ / "Old");
    std::ofstream(dir_ / "Old" / "\x86.WD") << "x";
    std::ofstream(dir_ / "Old" / "\x8F.WD") << "x";
    // More entries than one read of a small scan buffer holds, the one looked for among them.
    fs::create_directories(dir_ / "Many");
    for (int i = 0; i < 200; ++i) {
      std::ofstream(dir_ / "Many" / ("entry_with_a_long_name_" + std::to_string(i) + ".wd"));
    }
    std::ofstream(dir_ / "Many" / "Target.wd") << "x";
  }
  std::string dos(const std::string& rest) const {
    std::string d = "C:" + dir_.string();
    for (char& c : d) c = c == '/' ? '\\' : c;
    return d + rest;
  }

  wdc::test::ScratchFolder scratch_{"wdc-paths"};
  const fs::path dir_ = scratch_.path();
  wdc::test::WorkingFolder inside_{dir_};
};

TEST_F(HostPaths, ResolvesExistingNames) {
  struct Case {
    std::string name;
    std::string path;
  };
  const Case cases[] = {
      {"SUB\\DEEP\\PRN.WD", "Sub/deep/prn.wd"},
      {"SUB/DEEP/PRN.WD", "Sub/deep/prn.wd"},
      {"C:SUB\\DEEP\\PRN.WD", "Sub/deep/prn.wd"},
      {"SUB\\DEEP\\..\\DEEP\\.\\PRN.WD", "Sub/deep/../deep/./prn.wd"},
      {"SUB\\BOTH.WD", "Sub/BOTH.WD"},  // the exact spelling wins
      {"SUB\\BOTH.wd", "Sub/BOTH.WD"},  // else the first match in byte order
      {"OLD\\\x8F.WD", "Old/\x8F.WD"},  // exact in its raw bytes, though 0x86 comes first
      {"OLD\\\x86.WD", "Old/\x86.WD"},
      {"OLD\\\x8F.wd", "Old/\x86.WD"},
      {"MANY\\TARGET.WD", "Many/Target.wd"},
  };
  // Read through the system library's directory stream, and into a scan buffer of the caller.
  char scan[1024];
  for (const wdc::ScanBuffer buffer : {wdc::ScanBuffer{}, wdc::ScanBuffer{scan, sizeof(scan)}}) {
    for (const Case& c : cases) {
      std::string path;
      ASSERT_TRUE(ResolveHostPath(c.name.c_str(), wdc::PathUse::kExisting, 'C', &path, buffer))
          << c.name;
      EXPECT_EQ(path, c.path) << c.name;
    }
  }
  std::string path;
  ASSERT_TRUE(
      ResolveHostPath(dos("\\SUB\\DEEP\\PRN.WD").c_str(), wdc::PathUse::kExisting, 'C', &path));
  EXPECT_EQ(path, (dir_ / "Sub/deep/prn.wd").string());
}

TEST_F(HostPaths, RefusesWhatCannotBeMapped) {
  const char* names[] = {"D:\\SUB\\DEEP\\PRN.WD", "SUB\\NONE\\PRN.WD", "SUB\\DEEP\\NONE.WD", ""};
  for (const char* name : names) {
    std::string path;
    EXPECT_FALSE(ResolveHostPath(name, wdc::PathUse::kExisting, 'C', &path)) << name;
  }
}

TEST_F(HostPaths, NewFilesKeepTheirFoldedSpelling) {
  std::string path;
  ASSERT_TRUE(ResolveHostPath("SUB\\DEEP\\PRN.WDR", wdc::PathUse::kCreate, 'C', &path));
  EXPECT_EQ(path, "Sub/deep/PRN.WDR");
  ASSERT_TRUE(ResolveHostPath("SUB\\DEEP\\prn.WD", wdc::PathUse::kCreate, 'C', &path));
  EXPECT_EQ(path, "Sub/deep/prn.wd");
  EXPECT_FALSE(ResolveHostPath("NONE\\PRN.WDR", wdc::PathUse::kCreate, 'C', &path));
}

}  // namespace
