// Times whole processes in interleaved rounds: each round runs every command once, starting
// one command later than the round before, so that all of them meet the same load and the
// same state of the caches. Prints, per command, the median and range of its wall times and
// of its ratio to the first command within the same round.
//
// Usage: wdc_rounds ROUNDS WARMUP LABEL=COMMAND... (a command is split at blanks)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::string label;
  std::vector<std::string> words;
  std::vector<double> times;   // seconds, one per round
  std::vector<double> ratios;  // to the first command of the same round
};

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the command with its output discarded; its wall time, or a negative value when it
// could not run or did not exit with 0.
double Run(const Command& c) {
  std::vector<char*> argv;
  for (const std::string& w : c.words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  double start = Now();
  pid_t pid = 0;
  int s = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (s != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  double end = Now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return end - start;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: wdc_rounds ROUNDS WARMUP LABEL=COMMAND...\n");
    return 2;
  }
  int rounds = std::atoi(argv[1]);
  int warmup = std::atoi(argv[2]);
  std::vector<Command> commands;
  for (int i = 3; i < argc; ++i) {
    std::string arg = argv[i];
    size_t eq = arg.find('=');
    Command c;
    c.label = arg.substr(0, eq);
    std::istringstream words(arg.substr(eq + 1));
    for (std::string w; words >> w;) c.words.push_back(w);
    commands.push_back(c);
  }
  size_t n = commands.size();
  for (int round = -warmup; round < rounds; ++round) {
    std::vector<double> times(n);
    for (size_t k = 0; k < n; ++k) {
      size_t i = (k + static_cast<size_t>(round + warmup)) % n;
      times[i] = Run(commands[i]);
      if (times[i] < 0) {
        std::fprintf(stderr, "%s failed\n", commands[i].label.c_str());
        return 1;
      }
    }
    if (round < 0) continue;
    for (size_t i = 0; i < n; ++i) {
      commands[i].times.push_back(times[i]);
      commands[i].ratios.push_back(times[i] / times[0]);
    }
  }
  std::printf("%-24s %10s %21s %8s %17s\n", "command", "median ms", "range ms", "ratio",
              "ratio range");
  for (const Command& c : commands) {
    auto [lo, hi] = std::minmax_element(c.times.begin(), c.times.end());
    auto [rlo, rhi] = std::minmax_element(c.ratios.begin(), c.ratios.end());
    std::printf("%-24s %10.3f %10.3f-%-10.3f %8.2f %8.2f-%-8.2f\n", c.label.c_str(),
                Median(c.times) * 1e3, *lo * 1e3, *hi * 1e3, Median(c.ratios), *rlo, *rhi);
  }
  return 0;
}
