// The wdc program never destroys a source or a good driver: kills, links, concurrent runs,
// a source replaced while it is compiled, and names outside ASCII, on real files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "driver/run.h"
#include "hosts/host_platform.h"
#include "support/scratch_folder.h"
#include "support/small_driver.h"

namespace {

namespace fs = std::filesystem;

// The tests judge the built wdc binary from outside: they start it as a child process in a scratch
// folder, then check its wait status, the bytes of the files and the sorted folder listing.
// Expected drivers are not stored but compiled beforehand by the same binary through driverOf(),
// so a partly written driver shows up as bytes that match no expected one. One test runs the
// compiler in process instead, through a host class that acts between the two passes.
constexpr const char* kSourceA = wdc::test::kSmallDriverSource;
// Has to compile without errors to a driver that differs from kSourceA's; otherwise the tests
// could not tell an old driver from a new one, or one run's driver from another's.
constexpr const char* kSourceB =
    "COMMANDS\r\nRESET <27>E<27>&l0O\r\nBOLD_ON <27>(s3B\r\nEND_COMMANDS\r\n"
    "TYPEFACE E\r\nNAME ELITE\r\nTYPE ELITE\r\nFONT\r\nHEIGHT 100\r\nWIDTH 10\r\n"
    "COMMAND <27>(s12H\r\nEND_FONT\r\nEND_TYPEFACE\r\n"
    "MODEL\r\nNAME P2\r\nNAME P3\r\nMIN_X 600\r\nMIN_Y 600\r\nTYPEFACE E\r\nEND_MODEL\r\n";

class OutputSafety : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) const {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before a child starts. Opening truncates and follows links: writing to a name that is a link
    // changes the file behind it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    // A file that is missing gives an empty string, not an error, so callers that need the file to
    // exist must compare its bytes or check the size.
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    // Directory order is unspecified. Sorting is by bytes, so expected lists put upper case before
    // lower case: "PRN.WDR" comes before "prn.wd".
    std::sort(names.begin(), names.end());
    return names;
  }

  // Starts wdc in the test folder with its console on /dev/null.
  pid_t start(const std::vector<std::string>& arguments) const {
    pid_t child = fork();
    if (child == 0) {
      // The pointers lead into `arguments`, which outlives the exec; execv wants char* but does
      // not change the text.
      std::vector<char*> argv{const_cast<char*>("wdc")};
      for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      FILE* null = std::freopen("/dev/null", "w", stdout);
      if (null != nullptr && chdir(dir_.c_str()) == 0) execv(WDC_BINARY, argv.data());
      // Reached only when the setup or the exec failed. _exit keeps the forked copy of the test
      // program from running on into the rest of the tests or flushing inherited buffers; 127
      // matches no status expected here.
      _exit(127);
    }
    return child;
  }
  static int wait(pid_t child) {
    int raw = 0;
    waitpid(child, &raw, 0);
    // Packs both outcomes in one int: an exit status is 0 to 255, death by a signal is its negated
    // number, so SIGKILL gives -9.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
  }
  int run(const std::vector<std::string>& arguments) const { return wait(start(arguments)); }

  // The driver that `source` compiles to, made in a folder of its own.
  std::string driverOf(const std::string& source) const {
    write("ref.wd", source);
    EXPECT_EQ(run({"-q", "ref"}), 0);
    std::string bytes = read("REF.WDR");
    // The reference files are made in dir_ itself, so they must go before a test compares
    // entries() with its own list.
    fs::remove(dir_ / "ref.wd");
    fs::remove(dir_ / "REF.WDR");
    // Without a size check a failed run would hand back an empty string, and later comparisons
    // would be made against nothing.
    EXPECT_GT(bytes.size(), 18u);
    return bytes;
  }

  wdc::test::ScratchFolder scratch_{"wdc-safety"};
  // Must stay declared after scratch_: members are initialized in declaration order, and this one
  // reads it.
  const fs::path dir_ = scratch_.path();
};

void SleepMicroseconds(long us) {
  // tv_nsec must stay below 1,000,000,000, hence the split: 1,500,000 us becomes 1 s and
  // 500,000,000 ns.
  timespec t{us / 1000000, (us % 1000000) * 1000};
  nanosleep(&t, nullptr);
}

// A source large enough that a kill can land in either pass or while the driver is written.
std::string LargeSource(const char* driver) {
  std::string s = driver;
  std::string comment = "! " + std::string(70, 'c') + "\r\n";
  // Each line is 2 + 70 + 2 = 74 bytes, so the padding comes to 11,100,000 bytes.
  for (int i = 0; i < 150000; ++i) s += comment;
  return s + "COMMANDS\r\nFLAGS 4\r\nEND_COMMANDS\r\n";
}

// After each kill the driver must be wholly the old or wholly the new one. Both are compiled
// first, and one undisturbed run is timed to scale the delays.
TEST_F(OutputSafety, AGoodDriverSurvivesAKillAtAnyMoment) {
  const std::string source = LargeSource(kSourceA);
  const std::string fresh = driverOf(source);
  const std::string older = driverOf(kSourceB);
  write("prn.wd", source);
  // Spread the kills over the whole run: from before it opens anything to after it ends.
  const struct timespec t0 = [] {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
  }();
  write("PRN.WDR", older);
  wait(start({"-q", "prn"}));
  timespec t1;
  clock_gettime(CLOCK_MONOTONIC, &t1);
  // The nanosecond part may be negative and still adds up: from 5.9 s to 6.1 s gives 1,000,000 -
  // 800,000 = 200,000 us.
  const long runUs = (t1.tv_sec - t0.tv_sec) * 1000000 + (t1.tv_nsec - t0.tv_nsec) / 1000;

  int keptOlder = 0;
  for (int round = 0; round < 40; ++round) {
    // Ten rounds for each signal. Taking them in turn, not in blocks, spreads each signal's kills
    // over the early, middle and late parts of the run.
    const int signal = round % 4 == 0   ? SIGKILL
                       : round % 4 == 1 ? SIGTERM
                       : round % 4 == 2 ? SIGINT
                                        : SIGHUP;
    SCOPED_TRACE("round " + std::to_string(round) + ", signal " + std::to_string(signal));
    // Put back each round, since a run that finished in the round before has left the new driver
    // here.
    write("PRN.WDR", older);
    pid_t child = start({"-q", "prn"});
    // Round 0 kills at once, round 18 after half the measured time, round 36 after all of it, and
    // round 39 at about 1.08 times it.
    SleepMicroseconds(runUs * round / 36);
    // A child that has already ended keeps its process number until wait() collects it, so a late
    // signal cannot reach some other process.
    kill(child, signal);
    int status = wait(child);
    std::string now = read("PRN.WDR");
    // A driver that is missing reads as "" and fails here too, as does one cut short.
    ASSERT_TRUE(now == older || now == fresh) << "a driver of " << now.size() << " bytes";
    if (now == older) {
      ++keptOlder;
      // A completed run would have replaced the driver, so the old one may remain only if the
      // signal ended the process. Even a signal that wdc catches must show as death by that
      // signal, not as an exit status.
      EXPECT_EQ(status, -signal);
    }
    // Only a kill that cannot be caught may leave the new driver's unfinished file behind.
    for (const std::string& name : entries()) {
      if (name == "prn.wd" || name == "PRN.WDR") continue;
      EXPECT_EQ(signal, SIGKILL) << "left behind: " << name;
      // rfind from position 0 tests for a prefix.
      EXPECT_EQ(name.rfind(".PRN.WDR.", 0), 0u) << name;
      // Otherwise a file left by one SIGKILL would be blamed on the signal of the next round.
      fs::remove(dir_ / name);
    }
  }
  // If every run had finished before its kill, the checks above would have passed without testing
  // anything.
  EXPECT_GT(keptOlder, 0) << "no kill landed during a run";
}

// The output name leads to the source in two ways. A hard link is the harder one: neither the name
// nor the file type gives it away, only the identity of the file.
TEST_F(OutputSafety, TheSourceIsNeverItsOwnOutput) {
  const std::string source = kSourceA;
  for (bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    write("prn.wd", source);
    if (hard) {
      fs::create_hard_link(dir_ / "prn.wd", dir_ / "PRN.WDR");
    } else {
      fs::create_symlink("prn.wd", dir_ / "PRN.WDR");
    }
    EXPECT_EQ(run({"-q", "prn"}), 255);
    EXPECT_EQ(read("prn.wd"), source);
    EXPECT_EQ(entries(), (std::vector<std::string>{"PRN.WDR", "prn.wd"}));
    // Through -o as well, under another name for the same file.
    EXPECT_EQ(run({"-q", "prn", "-oprn"}), 255);
    EXPECT_EQ(read("prn.wd"), source);
    // Removes the link alone; prn.wd stays. The name must be free, or making the next link would
    // throw.
    fs::remove(dir_ / "PRN.WDR");
  }
}

TEST_F(OutputSafety, ALinkAtTheOutputIsReplacedNeverWrittenThrough) {
  const std::string other = driverOf(kSourceB);
  const std::string fresh = driverOf(kSourceA);
  struct Case {
    const char* name;
    const char* source;
    bool driverExpected;
  };
  // The second case shows that a run with errors also removes the link at the output name while
  // leaving the file it points to as it was.
  for (const Case& c :
       {Case{"good source", kSourceA, true}, Case{"source with errors", "BOGUS\r\n", false}}) {
    SCOPED_TRACE(c.name);
    write("prn.wd", c.source);
    write("OTHER.WDR", other);
    fs::create_symlink("OTHER.WDR", dir_ / "PRN.WDR");
    // The child inherits the umask. Fixing it at 022 makes the expected mode certain, 0666 less
    // 022 being 0644, whatever the tester's own setting.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(run({"-q", "prn"}), 0);
    ::umask(mask);
    EXPECT_EQ(read("OTHER.WDR"), other);
    // Needed beside the next check: exists() follows links, so a link left dangling would count
    // there as absent.
    EXPECT_FALSE(fs::is_symlink(dir_ / "PRN.WDR"));
    EXPECT_EQ(fs::exists(dir_ / "PRN.WDR"), c.driverExpected);
    if (c.driverExpected) {
      EXPECT_EQ(read("PRN.WDR"), fresh);
      // The permissions of a new file under the umask, not the link's.
      EXPECT_EQ(fs::status(dir_ / "PRN.WDR").permissions(), static_cast<fs::perms>(0644));
    }
    // Does nothing when no driver was made. After the good source it clears the name for the next
    // link.
    fs::remove(dir_ / "PRN.WDR");
  }
}

// Large sources make the runs long enough to overlap. Which one ends up in place is left open, but
// its bytes must come from one source only.
TEST_F(OutputSafety, ConcurrentRunsLeaveOneWholeDriver) {
  const std::string a = LargeSource(kSourceA);
  const std::string b = LargeSource(kSourceB);
  const std::string driverA = driverOf(a);
  const std::string driverB = driverOf(b);
  write("a.wd", a);
  write("b.wd", b);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<pid_t> runs;
    // All eight start before any is waited for, four on each source, and all share the output name
    // OUT.
    for (int i = 0; i < 8; ++i) runs.push_back(start({"-q", i % 2 == 0 ? "a" : "b", "-oOUT"}));
    for (pid_t child : runs) EXPECT_EQ(wait(child), 0);
    std::string out = read("OUT.WDR");
    EXPECT_TRUE(out == driverA || out == driverB) << "a driver of " << out.size() << " bytes";
    EXPECT_EQ(entries(), (std::vector<std::string>{"OUT.WDR", "a.wd", "b.wd"}));
  }
}

TEST_F(OutputSafety, TargetsThatCannotBeReplacedAreRefused) {
  const bool root = geteuid() == 0;  // root may write where the permissions say no
  struct Case {
    const char* name;
    // Builds the obstacle in the test folder after the source is written and before wdc starts.
    std::function<void(const fs::path&)> setUp;
    bool asRootToo;
  };
  const Case cases[] = {
      {"a folder at the name", [](const fs::path& d) { fs::create_directory(d / "PRN.WDR"); },
       true},
      {"a link to a folder",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         fs::create_directory_symlink("sub", d / "PRN.WDR");
       },
       true},
      {"a FIFO at the name", [](const fs::path& d) { mkfifo((d / "PRN.WDR").c_str(), 0600); },
       true},
      {"a file that may not be written",
       [](const fs::path& d) {
         std::ofstream(d / "PRN.WDR") << "old";
         fs::permissions(d / "PRN.WDR", fs::perms::owner_read);
       },
       false},
      {"a folder that may not be written",
       [](const fs::path& d) {
         fs::create_directory(d / "ro");
         fs::permissions(d / "ro", fs::perms::owner_read | fs::perms::owner_exec);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (root && !c.asRootToo) continue;
    // The obstacles differ in kind, so the folder is emptied and made again under the same path,
    // which keeps dir_ valid.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    write("prn.wd", kSourceA);
    c.setUp(dir_);
    // Taken after the obstacle is in place, so the refused run must neither add nor remove a name.
    const auto before = entries();
    // Only the last case creates this folder, and it alone needs the output sent there by -o.
    const bool intoReadOnly = fs::exists(dir_ / "ro");
    EXPECT_EQ(run({"-q", "prn", intoReadOnly ? "-oro/prn" : "-oprn"}), 255);
    EXPECT_EQ(entries(), before);
    if (intoReadOnly) fs::permissions(dir_ / "ro", fs::perms::owner_all);
  }
}

TEST_F(OutputSafety, AReplacedDriverKeepsItsPermissions) {
  write("prn.wd", kSourceA);
  write("PRN.WDR", "old");
  // Mode 0640 differs from the 0644 that a new file would get under a umask of 022, so there a
  // match means the mode was carried over.
  fs::permissions(dir_ / "PRN.WDR",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(run({"-q", "prn"}), 0);
  EXPECT_EQ(fs::status(dir_ / "PRN.WDR").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Without this, a run that never touched the driver would pass the permissions check.
  EXPECT_NE(read("PRN.WDR"), "old");
}

// The driver replaced is its owner's still, set-user-ID bit and all; where the new file could
// not be, the run is refused as for any target it may not write.
TEST_F(OutputSafety, AReplacedDriverKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "the owners of these files can only be set by root";
  const bool canDemote = ::access("/usr/bin/setpriv", X_OK) == 0;
  struct Case {
    const char* name;
    bool asNobody;
    uid_t owner;
    gid_t group;
    mode_t mode;
    int status;
  };
  // In the second case neither the file's mode nor the folder's stops nobody; what it cannot do is
  // make a new file that belongs to root, so the expected status is 255.
  const Case cases[] = {
      {"root over nobody's setuid driver", false, 65534, 65534, 04754, 0},
      {"nobody over root's driver it may write", true, 0, 0, 0666, 255},
  };
  // Open to everyone, without the sticky bit, so that nobody may rename over root's files.
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  write("prn.wd", kSourceA);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asNobody && !canDemote) continue;
    write("PRN.WDR", "old");
    ASSERT_EQ(::chown((dir_ / "PRN.WDR").c_str(), c.owner, c.group), 0);
    // The mode comes after the owner because chown may clear the set-user-ID bit.
    ASSERT_EQ(::chmod((dir_ / "PRN.WDR").c_str(), c.mode), 0);
    pid_t child = fork();
    if (child == 0) {
      FILE* null = std::freopen("/dev/null", "w", stdout);
      if (null != nullptr && chdir(dir_.c_str()) == 0) {
        if (c.asNobody) {
          // setpriv replaces itself with wdc in the same process, so wait() sees wdc's own status.
          execl("/usr/bin/setpriv", "setpriv", "--reuid=nobody", "--regid=nogroup",
                "--clear-groups", WDC_BINARY, "-q", "prn", nullptr);
        } else {
          execl(WDC_BINARY, "wdc", "-q", "prn", nullptr);
        }
      }
      _exit(127);
    }
    EXPECT_EQ(wait(child), c.status);
    struct stat now {};
    ASSERT_EQ(::stat((dir_ / "PRN.WDR").c_str(), &now), 0);
    EXPECT_EQ(now.st_uid, c.owner);
    EXPECT_EQ(now.st_gid, c.group);
    // The mask drops the file type and keeps the set-user-ID bit with the permissions: 04754 must
    // come back whole.
    EXPECT_EQ(now.st_mode & 07777, c.mode);
    // Ties content to status: after 0 the old text must be gone, after 255 it must still be there.
    EXPECT_EQ(read("PRN.WDR") == "old", c.status != 0);
    EXPECT_EQ(entries(), (std::vector<std::string>{"PRN.WDR", "prn.wd"}));
  }
  if (!canDemote) GTEST_SKIP() << "no setpriv: the unprivileged case was not run";
}

// The host as an editor meets it: between the two passes, another file is saved over the
// source's name by a rename.
class SavingEditorHost : public wdc::HostPlatform {
 public:
  explicit SavingEditorHost(fs::path dir) : dir_(std::move(dir)) {}
  int systemSeekToStart(wdc::FileHandle file) override {
    // Acts on the first rewind only, and before passing it on, so the second pass begins with
    // another file already under the source's name.
    if (!saved_) {
      saved_ = true;
      std::ofstream(dir_ / "new.wd", std::ios::binary) << "BOGUS\r\n";
      // The rename moves the name to a new file, while a handle opened earlier still refers to the
      // old one.
      fs::rename(dir_ / "new.wd", dir_ / "prn.wd");
    }
    return HostPlatform::systemSeekToStart(file);
  }
  void writeConsole(const char* bytes, size_t count) override { console.append(bytes, count); }
  std::string console;

 private:
  fs::path dir_;
  bool saved_ = false;
};

TEST_F(OutputSafety, ASourceReplacedBetweenThePassesChangesNothing) {
  const std::string fresh = driverOf(kSourceA);
  write("prn.wd", kSourceA);
  fs::path old = fs::current_path();
  // The compiler runs inside the test process here, so "prn" is looked up from this process's
  // working folder, which is put back afterwards.
  fs::current_path(dir_);
  SavingEditorHost host(dir_);
  int status = wdc::RunCompiler(host, "-q prn", 6);
  fs::current_path(old);
  EXPECT_EQ(status, 0);
  // A second pass over the new file would have reported BOGUS here.
  EXPECT_EQ(host.console, "");
  EXPECT_EQ(read("PRN.WDR"), fresh);
  // Proves that the swap took place; without it the test would pass even if the host hook were
  // never called.
  EXPECT_EQ(read("prn.wd"), "BOGUS\r\n");
}

// Names arrive in UTF-8 and are folded as the code page of the command line folds them.
TEST_F(OutputSafety, NamesOutsideAsciiAreFoldedAndStayValid) {
  write("bär.wd", kSourceA);
  EXPECT_EQ(run({"-q", "bär"}), 0);
  EXPECT_EQ(run({"-q", "BÄR", "-oÉté"}), 0);
  EXPECT_EQ(run({"-q", "bär", "-o£"}), 0);
  // The accented letters lose their accents in output names, but the pound sign is kept. It sorts
  // last because its UTF-8 bytes are above ASCII.
  EXPECT_EQ(entries(), (std::vector<std::string>{"BAR.WDR", "ETE.WDR", "bär.wd", "£.WDR"}));
  // An existing driver of another spelling is the one replaced.
  fs::remove(dir_ / "ETE.WDR");
  write("ÉTÉ.wdr", "old");
  EXPECT_EQ(run({"-q", "bär", "-oete"}), 0);
  // BAR.WDR was compiled from the same source, so it serves as the expected driver.
  EXPECT_EQ(read("ÉTÉ.wdr"), read("BAR.WDR"));
  EXPECT_FALSE(fs::exists(dir_ / "ETE.WDR"));
}

}  // namespace
