// wdr fmt over files: what it writes where, what -i does to the file, and its exit statuses.
#include "wdr/fmt_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "format/format.h"
#include "output/record_format.h"

namespace wdc {
namespace {

namespace fs = std::filesystem;

const char kSound[] = "COMMANDS\n    RESET   \"<27>E\"\nEND_COMMANDS\n";
const char kWarned[] = "COMMANDS\n    RESET   \"<27>E\" x\nEND_COMMANDS\n";
const char kLoose[] = "COMMANDS\nRESET \"<27>E\"\nEND_COMMANDS\n";

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("wdr_fmt_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string file(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};
// What the command tells, its complaints one line each as standard error shows them.
struct FormatRun {
  int status;
  std::string out, err;
};

FormatRun Fmt(std::vector<std::string> words) {
  wdr::FormatCommandArgs args;
  for (const std::string& w : words) {
    if (w == "--check") {
      args.check = true;
    } else if (w == "-i") {
      args.inPlace = true;
    } else if (w == "--diff") {
      args.diff = true;
    } else {
      args.files.push_back(w);
    }
  }
  wdr::FormatResult result = wdr::RunFormat(args);
  std::string err;
  for (const std::string& complaint : result.complaints) err += "wdr: " + complaint + "\n";
  return {result.status, result.output, err};
}

TEST_F(Files, FmtWritesToStandardOutput) {
  std::string loose = file("LOOSE.WD", kLoose);
  FormatRun run = Fmt({loose});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, format::FormatSource(kLoose));
  EXPECT_EQ(read(loose), kLoose);
}

TEST_F(Files, FmtCheckNamesTheFilesNotFormatted) {
  std::string loose = file("LOOSE.WD", kLoose), sound = file("SOUND.WD", kSound);
  FormatRun run = Fmt({"--check", sound, loose});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, loose + "\n");
  EXPECT_EQ(read(loose), kLoose);
  EXPECT_EQ(Fmt({"--check", sound}).status, 0);
}

TEST_F(Files, FmtDiffShowsWhatInPlaceWouldChange) {
  std::string loose = file("LOOSE.WD", kLoose), sound = file("SOUND.WD", kSound);
  FormatRun run = Fmt({"--diff", sound, loose});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "--- " + loose + "\n+++ " + loose +
                         "\n@@ -1,3 +1,3 @@\n COMMANDS\n-RESET \"<27>E\"\n+    RESET   \"<27>E\"\n"
                         " END_COMMANDS\n");
  EXPECT_EQ(read(loose), kLoose);
  EXPECT_EQ(Fmt({"--diff", sound}).status, 0);
  EXPECT_EQ(Fmt({"--diff", sound}).out, "");
}

// Hunks of a unified diff: three lines of context, changes closer than twice that in one
// hunk, line ends kept as the file has them, and a last line without one marked.
TEST(UnifiedDiff, HunksAsPatchReadsThem) {
  struct Case {
    const char* label;
    std::string before, after, diff;
  };
  std::string ten;
  for (int i = 1; i <= 10; ++i) ten += "L" + std::to_string(i) + "\n";
  auto changed = [&](std::initializer_list<int> lines) {
    std::string text;
    for (int i = 1; i <= 10; ++i) {
      bool is = std::find(lines.begin(), lines.end(), i) != lines.end();
      text += (is ? "M" : "L") + std::to_string(i) + "\n";
    }
    return text;
  };
  const Case cases[] = {
      {"the same", ten, ten, ""},
      {"one change, context cut at the start", ten, changed({2}),
       "--- F\n+++ F\n@@ -1,5 +1,5 @@\n L1\n-L2\n+M2\n L3\n L4\n L5\n"},
      {"two changes six apart share a hunk", ten, changed({2, 8}),
       "--- F\n+++ F\n@@ -1,10 +1,10 @@\n L1\n-L2\n+M2\n L3\n L4\n L5\n L6\n L7\n-L8\n+M8\n"
       " L9\n L10\n"},
      {"seven apart, two hunks", ten + "L11\n", changed({1, 9}) + "L11\n",
       "--- F\n+++ F\n@@ -1,4 +1,4 @@\n-L1\n+M1\n L2\n L3\n L4\n@@ -6,6 +6,6 @@\n L6\n L7\n"
       " L8\n-L9\n+M9\n L10\n L11\n"},
      {"CR LF and a last line without its end", "A\r\n B", "A\r\nB",
       "--- F\n+++ F\n@@ -1,2 +1,2 @@\n A\r\n- B\n\\ No newline at end of file\n+B\n\\ No "
       "newline at end of file\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wdr::UnifiedDiff("F", c.before, c.after), c.diff) << c.label;
}

TEST_F(Files, FmtInPlaceKeepsThePermissionsAndLeavesNoTemporaryFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no POSIX permissions";
#endif
  std::string loose = file("LOOSE.WD", kLoose);
  ASSERT_EQ(::chmod(loose.c_str(), 0640), 0);
  FormatRun run = Fmt({"-i", loose});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(read(loose), format::FormatSource(kLoose));
  struct stat info {};
  ASSERT_EQ(::stat(loose.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The new text is written as the layout is made, from the first line it changes on: what
// comes before that line is copied from the source, line ends and all, and a source whose
// layout changes nothing is not rewritten, even where it may not be.
TEST_F(Files, FmtInPlaceWritesFromTheFirstChange) {
  struct Case {
    const char* label;
    std::string source;
  };
  std::string pairs;
  for (int i = 0; i < 10000; ++i) pairs += "  65:" + std::to_string(i % 200) + "\r\n";
  const Case cases[] = {
      {"the first line", "  COMMANDS\nEND_COMMANDS\n"},
      {"the last line", std::string(kSound) + "COMMANDS\r  RESET \"x\"\r\nEND_COMMANDS\n\r"},
      {"past many pieces", "WIDTHS W\r\n" + pairs + "END_WIDTHS\r\n   ! a comment\r\n"},
  };
  for (const Case& c : cases) {
    std::string path = file("IN.WD", c.source);
    FormatRun run = Fmt({"-i", path});
    EXPECT_EQ(run.status, 0) << c.label << ": " << run.err;
    EXPECT_EQ(read(path), format::FormatSource(c.source)) << c.label;
    EXPECT_NE(read(path), c.source) << c.label;
  }
#ifndef _WIN32
  std::string sound = file("SOUND.WD", kSound);
  ASSERT_EQ(::chmod(sound.c_str(), 0444), 0);
  FormatRun run = Fmt({"-i", sound});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read(sound), kSound);
#endif
}

// Files that happen to have the names a new file beside the source might take stay as they
// were: the new file never takes the name of one that exists.
TEST_F(Files, FmtInPlaceLeavesFilesBesideItAlone) {
  std::string loose = file("LOOSE.WD", kLoose);
  char ownName[64];
  std::snprintf(ownName, sizeof ownName, ".LOOSE.WD.%08lx0000",
                static_cast<unsigned long>(::getpid()));
  const std::vector<std::string> bystanders = {".LOOSE.WD.new", ownName};
  for (const std::string& name : bystanders) file(name, "not a source\n");

  FormatRun run = Fmt({"-i", loose});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read(loose), format::FormatSource(kLoose));
  for (const std::string& name : bystanders) {
    EXPECT_EQ(read((dir_ / name).string()), "not a source\n") << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

// Through a link, the file it leads to is rewritten in its own folder; the link stays.
TEST_F(Files, FmtInPlaceThroughALinkRewritesItsTarget) {
  fs::create_directories(dir_ / "real");
  fs::create_directories(dir_ / "links");
  std::string target = file("real/LOOSE.WD", kLoose);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const fs::path link = dir_ / "links" / "LINK.WD";
  std::error_code error;
  fs::create_symlink("../real/LOOSE.WD", link, error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();

  FormatRun run = Fmt({"-i", link.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(fs::read_symlink(link), "../real/LOOSE.WD");
  EXPECT_EQ(read(target), format::FormatSource(kLoose));
#ifndef _WIN32
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
#endif
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "links"), fs::directory_iterator()), 1);
}

TEST_F(Files, FmtInPlaceRefusesADanglingLink) {
  fs::create_directories(dir_ / "real");
  const fs::path link = dir_ / "LINK.WD";
  std::error_code error;
  fs::create_symlink(dir_ / "real" / "NONE.WD", link, error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();

  FormatRun run = Fmt({"-i", link.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "wdr: " + link.string() + ": a symbolic link to a file that does not exist\n");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_TRUE(fs::is_empty(dir_ / "real"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// Names of the command line are UTF-8 on every host, also where the system's own code page
// cannot spell them.
TEST_F(Files, FmtOpensFilesByTheirUtf8Names) {
  const std::string name = (dir_ / "").string() + "\xCE\xA9MEGA.WD";  // Greek capital omega
  const fs::path path(std::u8string(name.begin(), name.end()));
  std::ofstream(path, std::ios::binary) << kWarned;

  FormatRun fmt = Fmt({"-i", name});
  EXPECT_EQ(fmt.status, 0) << fmt.err;
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), format::FormatSource(kWarned));
}

// A source of some hundred KiB, mapped where the host can: every mode gives what it gives
// for the bytes in memory, and a compiled driver of that size is still turned away.
TEST_F(Files, FmtLargeSourcesAsSmallOnes) {
  std::string sound, loose;
  while (sound.size() < (size_t{600} << 10)) sound += kSound;
  loose = sound + kLoose;
  std::string soundPath = file("SOUND.WD", sound), loosePath = file("LOOSE.WD", loose);
  const std::string formatted = format::FormatSource(loose);
  ASSERT_NE(formatted, loose);

  FormatRun out = Fmt({loosePath});
  EXPECT_EQ(out.status, 0);
  EXPECT_TRUE(out.out == formatted);
  FormatRun check = Fmt({"--check", soundPath, loosePath});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, loosePath + "\n");
  FormatRun diff = Fmt({"--diff", loosePath});
  EXPECT_EQ(diff.status, 1);
  EXPECT_TRUE(diff.out == wdr::UnifiedDiff(loosePath, loose, formatted));
  EXPECT_EQ(Fmt({"-i", loosePath}).status, 0);
  EXPECT_TRUE(read(loosePath) == formatted);

  std::string driver(format::kPrefixSize, '\0');
  driver.append(format::kMagic, format::kMagicSize);
  driver.resize(sound.size());
  FormatRun refused = Fmt({"--check", file("BIG.WDR", driver)});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("is a compiled driver, not a source"), std::string::npos)
      << refused.err;
}

TEST_F(Files, FmtUnreadableFiles) {
  std::string sound = file("SOUND.WD", kSound);
  FormatRun run = Fmt({(dir_ / "NONE.WD").string(), sound});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, kSound);  // the readable file is still written
}

}  // namespace
}  // namespace wdc
