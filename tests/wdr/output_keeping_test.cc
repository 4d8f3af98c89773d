// wdr fmt -i and wdr -o keep what the file they replace was: its owner, group and mode, or
// they refuse it whole. Run as root and as an unprivileged user, on real files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compile_in_memory.h"
#include "format/format.h"
#include "support/scratch_folder.h"
#include "support/small_driver.h"

namespace wdc::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
const char kLoose[] = "COMMANDS\nRESET \"<27>E\"\nEND_COMMANDS\n";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program that runs a command as nobody:nogroup without supplementary groups, or "".
std::string Demoter() {
  for (const char* path :
       {"/usr/bin/setpriv", "/bin/setpriv", "/usr/sbin/runuser", "/sbin/runuser"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return "";
}

struct Outcome {
  int status = -1;
  std::string err;
};

// wdr in `dir`, as nobody when `unprivileged`; its standard error in `errFile`.
Outcome RunWdr(const fs::path& dir, const fs::path& errFile, bool unprivileged,
               const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  if (unprivileged) {
    const std::string demoter = Demoter();
    if (demoter.find("setpriv") != std::string::npos) {
      words = {demoter, "--reuid=nobody", "--regid=nogroup", "--clear-groups", WDR_BINARY};
    } else {
      words = {demoter, "-u", "nobody", "-g", "nogroup", "--", WDR_BINARY};
    }
  } else {
    words = {WDR_BINARY};
  }
  words.insert(words.end(), arguments.begin(), arguments.end());
  pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (std::freopen("/dev/null", "w", stdout) != nullptr &&
        std::freopen(errFile.c_str(), "w", stderr) != nullptr && chdir(dir.c_str()) == 0) {
      execv(argv[0], argv.data());
    }
    _exit(127);
  }
  int raw = 0;
  waitpid(child, &raw, 0);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(errFile)};
}

struct Case {
  const char* label;
  bool unprivileged;  // run as nobody:nogroup, else as root
  bool fmt;           // fmt -i of the file, else decompile -o onto it
  uid_t owner;
  gid_t group;
  mode_t mode;
  bool secondName;      // a hard link beside it
  const char* refusal;  // what the message says, or nullptr when the file is replaced
};

TEST(OutputKeeping, TheReplacedFileKeepsWhatItWasOrIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "the owners of these files can only be set by root";
  const Compiled compiled = CompileSource(kSmallDriverSource);
  ASSERT_TRUE(compiled.driver.has_value());
  const std::string driver(compiled.driver->begin(), compiled.driver->end());
  const bool canDemote = !Demoter().empty();
  // The source that decompile -o writes, as it writes it to a new name.
  ScratchFolder reference("wdr-keeping-ref");
  std::ofstream(reference.path() / "GOOD.WDR", std::ios::binary) << driver;
  ASSERT_EQ(RunWdr(reference.path(), reference.path() / "err", false,
                   {"decompile", "GOOD.WDR", "-o", "REF.WD"})
                .status,
            0);
  const std::string decompiled = Read(reference.path() / "REF.WD");
  ASSERT_FALSE(decompiled.empty());

  const Case cases[] = {
      // Root rewrites another user's file as that user's, set-user-ID bit and all.
      {"root, fmt, nobody's setuid file", false, true, kNobody, kNogroup, 04754, false, nullptr},
      {"root, -o, nobody's file", false, false, kNobody, kNogroup, 0640, false, nullptr},
      {"root, fmt, read-only", false, true, 0, 0, 0444, false, "read-only"},
      {"root, -o, read-only", false, false, kNobody, kNogroup, 0444, false, "read-only"},
      {"root, fmt, two names", false, true, 0, 0, 0644, true, "2 names (hard links)"},
      {"root, -o, two names", false, false, 0, 0, 0644, true, "2 names (hard links)"},
      {"nobody, fmt, own file", true, true, kNobody, kNogroup, 0640, false, nullptr},
      {"nobody, fmt, own setuid and setgid file", true, true, kNobody, kNogroup, 06754, false,
       nullptr},
      {"nobody, -o, own file", true, false, kNobody, kNogroup, 0600, false, nullptr},
      {"nobody, fmt, own read-only file", true, true, kNobody, kNogroup, 0444, false, "read-only"},
      {"nobody, -o, own read-only file", true, false, kNobody, kNogroup, 0400, false, "read-only"},
      {"nobody, fmt, two names", true, true, kNobody, kNogroup, 0644, true, "2 names"},
      // Writable for nobody, but a new file could not be root's.
      {"nobody, fmt, root's file", true, true, 0, 0, 0666, false, "owner and group"},
      {"nobody, -o, root's file", true, false, 0, 0, 0666, false, "owner and group"},
      {"nobody, fmt, a group nobody is not in", true, true, kNobody, 0, 0664, false,
       "owner and group"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.unprivileged && !canDemote) continue;
    ScratchFolder scratch("wdr-keeping");
    ScratchFolder errors("wdr-keeping-err");
    const fs::path dir = scratch.path();
    // Open to everyone, without the sticky bit, so that nobody may rename over root's files.
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    std::ofstream(dir / "GOOD.WDR", std::ios::binary) << driver;
    const std::string old = c.fmt ? kLoose : "! the earlier file\n";
    const fs::path target = dir / "OUT.WD";
    std::ofstream(target, std::ios::binary) << old;
    ASSERT_EQ(::chown(target.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
    if (c.secondName) fs::create_hard_link(target, dir / "OTHER.WD");
    std::vector<std::string> before;
    for (const auto& e : fs::directory_iterator(dir)) before.push_back(e.path().filename());
    std::sort(before.begin(), before.end());

    const std::vector<std::string> arguments =
        c.fmt ? std::vector<std::string>{"fmt", "-i", "OUT.WD"}
              : std::vector<std::string>{"decompile", "GOOD.WDR", "-o", "OUT.WD"};
    const Outcome run = RunWdr(dir, errors.path() / "err", c.unprivileged, arguments);

    struct stat now {};
    ASSERT_EQ(::stat(target.c_str(), &now), 0);
    EXPECT_EQ(now.st_uid, c.owner);
    EXPECT_EQ(now.st_gid, c.group);
    EXPECT_EQ(now.st_mode & 07777, c.mode);
    if (c.refusal == nullptr) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(Read(target), c.fmt ? format::FormatSource(old) : decompiled) << "the new bytes";
    } else {
      EXPECT_EQ(run.status, 2);
      EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
      EXPECT_EQ(
          run.err.rfind(c.fmt ? "wdr: cannot rewrite OUT.WD: " : "wdr: cannot write OUT.WD: ", 0),
          0u)
          << run.err;
      EXPECT_EQ(Read(target), old);
    }
    if (c.secondName) {
      EXPECT_EQ(Read(dir / "OTHER.WD"), Read(target)) << "the names split";
    }
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(dir)) after.push_back(e.path().filename());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "a file left behind or gone";
  }
  if (!canDemote)
    GTEST_SKIP() << "neither setpriv nor runuser: the unprivileged cases were not run";
}

}  // namespace
}  // namespace wdc::test
