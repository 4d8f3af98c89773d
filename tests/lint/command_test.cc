// wdr lint over files: what it writes where, and its exit statuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "wdr/command.h"
#include "wdr/lint_run.h"

namespace wdc {
namespace {

namespace fs = std::filesystem;

const char kSound[] = "COMMANDS\n    RESET   \"<27>E\"\nEND_COMMANDS\n";
// Differs from the sound source only by the stray x after the closing quote. Four blanks, RESET,
// three blanks and the seven characters of the quoted string fill columns 1 to 19, a blank takes
// 20, so the x stands at 21, the column the tests below expect.
const char kWarned[] = "COMMANDS\n    RESET   \"<27>E\" x\nEND_COMMANDS\n";
const char kFaulty[] = "COMMANDS\n    XYZ\nEND_COMMANDS\n";

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the directory apart from those of other tests and of
    // other runs going on at the same time, since TearDown removes it whole.
    dir_ = fs::temp_directory_path() /
           ("wdr_command_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string file(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // path is handed back. Binary mode keeps each line end as written.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

struct LintRun {
  int status;
  std::string out, err;
};

// The words of a command line as the command hands them on: -W values in order.
LintRun Lint(std::vector<std::string> words) {
  wdr::LintCommandArgs args;
  std::string why;
  std::ostringstream out, err;
  // Every word is handled before RunLint starts, so an option placed after a file still applies to
  // it, as in the case {warned, "-Werror"}.
  for (const std::string& w : words) {
    if (w == "--json") {
      args.json = true;
    } else if (w.rfind("-W", 0) == 0) {
      // Only the two characters of -W are cut off: "-Wno-ignored-text" is passed on as
      // "no-ignored-text". A refused option ends the run here, before a file is opened, with the
      // reason as error text.
      if (!wdr::ApplyWarningOption(w.substr(2), &args, &why)) return {wdr::kStatusFailed, "", why};
    } else {
      args.files.push_back(w);
    }
  }
  int status = wdr::RunLint(args, out, err);
  return {status, out.str(), err.str()};
}

TEST_F(Files, LintStatuses) {
  std::string sound = file("SOUND.WD", kSound), warned = file("WARNED.WD", kWarned),
              faulty = file("FAULTY.WD", kFaulty);
  struct Case {
    const char* label;
    std::vector<std::string> words;
    int status;
  };
  // Errors, and warnings raised by -Werror, give 1; a file that cannot be read or an unknown
  // option gives 2. Of two options that contradict each other the later one wins.
  const Case cases[] = {
      {"sound", {sound}, 0},
      {"a warning alone", {warned}, 0},
      {"a warning under -Werror", {warned, "-Werror"}, 1},
      {"the warning switched off under -Werror", {"-Werror", "-Wno-ignored-text", warned}, 0},
      {"switched off, then on again",
       {"-Wno-ignored-text", "-Wignored-text", "-Werror", warned},
       1},
      {"an error", {sound, faulty}, 1},
      {"a file that cannot be read", {sound, (dir_ / "NONE.WD").string()}, 2},
      {"an unknown warning", {"-Wno-such-thing", sound}, 2},
      {"-Werror undone", {"-Werror", "-Wno-error", warned}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Lint(c.words).status, c.status) << c.label;
}

TEST_F(Files, LintWritesCompilerFormOnStandardError) {
  std::string warned = file("WARNED.WD", kWarned), faulty = file("FAULTY.WD", kFaulty);
  LintRun run = Lint({warned, faulty});
  EXPECT_EQ(run.out, "");
  // Findings come in the order the files were given. XYZ follows four blanks, hence column 5.
  EXPECT_EQ(run.err, warned +
                         ":2:21: warning: text after the argument is ignored: 'x' "
                         "[-Wignored-text]\n" +
                         faulty + ":2:5: error: Illegal command XYZ\n");
}

TEST_F(Files, LintJsonOnStandardOutput) {
  std::string warned = file("WARNED.WD", kWarned), faulty = file("FAULTY.WD", kFaulty);
  LintRun run = Lint({"--json", warned, faulty});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  nlohmann::json j = nlohmann::json::parse(run.out);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0]["file"], warned);
  EXPECT_EQ(j[0]["severity"], "warning");
  EXPECT_EQ(j[0]["name"], "ignored-text");
  EXPECT_EQ(j[0]["line"], 2);
  EXPECT_EQ(j[0]["column"], 21);
  // The end column is exclusive: the one character x at 21 ends at 22.
  EXPECT_EQ(j[0]["endColumn"], 22);
  EXPECT_EQ(j[1]["severity"], "error");
  EXPECT_EQ(j[1]["text"], "Illegal command XYZ");
  // Asked with contains, because operator[] on a json object that is not const would insert a null
  // under the absent key.
  EXPECT_FALSE(j[1].contains("name"));
  EXPECT_TRUE(j[1]["notes"].empty());
}

// Names of the command line are UTF-8 on every host, also where the system's own code page
// cannot spell them.
TEST_F(Files, LintOpensFilesByTheirUtf8Names) {
  // The escape \xA9 ends at the M, which is no hexadecimal digit; a letter from A to F there would
  // be taken into it.
  const std::string name = (dir_ / "").string() + "\xCE\xA9MEGA.WD";  // Greek capital omega
  // A path built from a u8string takes the bytes as UTF-8, while one built from a plain string may
  // go through the host's own encoding.
  const fs::path path(std::u8string(name.begin(), name.end()));
  std::ofstream(path, std::ios::binary) << kWarned;

  LintRun lint = Lint({name});
  EXPECT_EQ(lint.status, 0);
  EXPECT_NE(lint.err.find(name + ":2:21: warning: "), std::string::npos) << lint.err;
}

}  // namespace
}  // namespace wdc
