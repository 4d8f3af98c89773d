// wdr -o and wdr fmt -i ended by a signal while the new file is written: the new file goes
// with the run, and the earlier file at the target stays as it was.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compile_in_memory.h"
#include "reader/driver_image.h"
#include "reader/html_page.h"
#include "support/scratch_folder.h"
#include "worst_files.h"

namespace wdc::test {
namespace {

namespace fs = std::filesystem;

// A source of megabytes that is not in the canonical layout, so that fmt -i rewrites all of it.
// The signals are spread over the time a run takes, so a larger source tests no more; under
// the sanitizers each of the test's 25 runs takes seconds.
std::string LooseSource() {
  std::string s = "COMMANDS\r\n";
  for (int i = 0; i < 100000; ++i) s += "RESET   \"<27>E\"  ! line " + std::to_string(i) + "\r\n";
  return s + "END_COMMANDS\r\n";
}

// A driver of 80 translate tables, whose source takes long enough to write that a signal can
// land in the middle.
std::vector<uint8_t> LargeDriver() {
  std::string s = "COMMANDS\r\nRESET <27>E\r\nEND_COMMANDS\r\n";
  for (int table = 0; table < 80; ++table) {
    s += "TRANSLATES T" + std::to_string(table) + "\r\n";
    for (int c = 1; c < 256; ++c) s += std::to_string(c) + ":\"<1>\"\r\n";
    s += "END_TRANSLATES\r\n";
  }
  s += "TYPEFACE F\r\nNAME F\r\nTYPE PICA\r\nTRANSLATE T0\r\nFONT\r\nHEIGHT 1\r\nWIDTH 1\r\n"
       "COMMAND F\r\nEND_FONT\r\nEND_TYPEFACE\r\n"
       "MODEL\r\nNAME LP\r\nMIN_X 1\r\nMIN_Y 1\r\nTYPEFACE F\r\nEND_MODEL\r\n";
  Compiled compiled = CompileSource(s);
  return compiled.driver.value_or(std::vector<uint8_t>());
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The new file of a run is hidden beside its target; the tests make no other hidden files.
bool IsNewFile(const std::string& name) { return !name.empty() && name[0] == '.'; }

std::vector<std::string> NewFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename();
    if (IsNewFile(name)) names.push_back(name);
  }
  return names;
}

// wdr in `dir`, its output on /dev/null and no core file from SIGQUIT.
pid_t StartWdr(const fs::path& dir, const std::vector<std::string>& arguments) {
  pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv{const_cast<char*>("wdr")};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (std::freopen("/dev/null", "w", stdout) != nullptr &&
        std::freopen("/dev/null", "w", stderr) != nullptr && chdir(dir.c_str()) == 0) {
      execv(WDR_BINARY, argv.data());
    }
    _exit(127);
  }
  return child;
}

// The exit status, or minus the signal that ended the process.
int Wait(pid_t child) {
  int raw = 0;
  waitpid(child, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
}

// Waits up to five seconds for wdr's new file to be created in the watched folder.
bool NewFileCreated(int watch) {
  alignas(inotify_event) char events[4096];
  pollfd ready{watch, POLLIN, 0};
  while (poll(&ready, 1, 5000) == 1) {
    ssize_t n = read(watch, events, sizeof(events));
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0 && IsNewFile(event->name)) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return false;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The worst file with the largest page: megabytes to write, for file systems that take a
// decompiled source too fast to stop a run in the middle.
std::vector<uint8_t> LargestPage() {
  std::vector<uint8_t> largest;
  size_t size = 0;
  for (const WorstFile& f : WorstFiles()) {
    size_t page = reader::HtmlPage(reader::ReadDriver(f.bytes), "WORST.WDR").size();
    if (page > size) {
      size = page;
      largest = f.bytes;
    }
  }
  return largest;
}

// Runs wdr with `arguments` onto OUT, stops it as soon as its new file appears, and ends it
// by `signal`. True when the stop came before the rename, so that the run tested something.
bool StoppedWhileWriting(const fs::path& dir, const std::vector<std::string>& arguments, int signal,
                         const std::string& earlier) {
  std::ofstream(dir / "OUT", std::ios::binary) << earlier;
  int watch = inotify_init1(IN_CLOEXEC);
  EXPECT_GE(watch, 0);
  EXPECT_GE(inotify_add_watch(watch, dir.c_str(), IN_CREATE), 0);
  pid_t child = StartWdr(dir, arguments);
  const bool created = NewFileCreated(watch);
  close(watch);
  kill(child, SIGSTOP);
  int raw = 0;
  waitpid(child, &raw, WUNTRACED);
  bool pending = false;
  if (WIFSTOPPED(raw)) {
    pending = created && !NewFiles(dir).empty() && Read(dir / "OUT") == earlier;
    kill(child, signal);
    kill(child, SIGCONT);
    const int status = Wait(child);
    if (pending) {
      EXPECT_EQ(status, -signal);
      EXPECT_EQ(Read(dir / "OUT"), earlier);
    }
  }
  for (const std::string& name : NewFiles(dir)) {
    ADD_FAILURE() << "left behind: " << name;
    fs::remove(dir / name);
  }
  return pending;
}

TEST(OutputSignal, TheNewFileGoesWithTheRunAndTheEarlierOneStays) {
  ScratchFolder scratch("wdr-signal");
  const fs::path dir = scratch.path();
  const std::vector<uint8_t> driver = LargeDriver();
  ASSERT_FALSE(driver.empty());
  WriteFile(dir / "BIG.WDR", driver);
  WriteFile(dir / "WORST.WDR", LargestPage());
  const std::string earlier = "! the earlier file\r\n";
  // fmt -i, which rewrites its source, has a test of its own below.
  struct Run {
    std::vector<std::string> arguments;
    std::string earlier;
  };
  const std::vector<Run> runs = {{{"decompile", "BIG.WDR", "-o", "OUT"}, earlier},
                                 {{"html", "WORST.WDR", "-o", "OUT"}, earlier}};

  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    // Only a stop that comes before the rename tests anything, so each run is tried until one
    // does.
    int landed = 0;
    for (const Run& run : runs) {
      for (int round = 0; round < 50; ++round) {
        if (StoppedWhileWriting(dir, run.arguments, signal, run.earlier)) {
          ++landed;
          break;
        }
      }
    }
    EXPECT_GT(landed, 0) << "no run was stopped while its new file was written";
  }
}

// fmt -i ended at moments spread over its whole run, from before it reads the source to after
// it ends: the source is whole, its old bytes or its new, and nothing is left beside it.
TEST(OutputSignal, AnInterruptedFmtLeavesTheSourceWhole) {
  ScratchFolder scratch("wdr-fmt-signal");
  const fs::path dir = scratch.path();
  const std::string old = LooseSource();
  std::ofstream(dir / "BIG.WD", std::ios::binary) << old;
  timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  ASSERT_EQ(Wait(StartWdr(dir, {"fmt", "-i", "BIG.WD"})), 0);
  clock_gettime(CLOCK_MONOTONIC, &t1);
  const long runUs = (t1.tv_sec - t0.tv_sec) * 1000000 + (t1.tv_nsec - t0.tv_nsec) / 1000;
  const std::string formatted = Read(dir / "BIG.WD");
  ASSERT_NE(formatted, old);

  // Rounds spread their signals evenly over a run, and the last ones land after it.
  constexpr int kSpread = 20, kRounds = 24;
  int keptOld = 0;
  for (int round = 0; round < kRounds; ++round) {
    const int signal = round % 2 == 0 ? SIGINT : SIGTERM;
    SCOPED_TRACE("round " + std::to_string(round) + ", signal " + std::to_string(signal));
    std::ofstream(dir / "BIG.WD", std::ios::binary) << old;
    pid_t child = StartWdr(dir, {"fmt", "-i", "BIG.WD"});
    const long us = runUs * round / kSpread;
    timespec pause{us / 1000000, (us % 1000000) * 1000};
    nanosleep(&pause, nullptr);
    kill(child, signal);
    const int status = Wait(child);
    const std::string now = Read(dir / "BIG.WD");
    ASSERT_TRUE(now == old || now == formatted) << "a source of " << now.size() << " bytes";
    if (now == old) {
      ++keptOld;
      EXPECT_EQ(status, -signal);
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"BIG.WD"});
  }
  EXPECT_GT(keptOld, 0) << "no signal landed during a run";
}

}  // namespace
}  // namespace wdc::test
