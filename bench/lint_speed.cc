// wdr lint against wdc on the same source, both in memory: the examples and a generated
// 1 MiB driver. Prints the time of each and the ratio, and fails when lint takes more than
// twice as long as the compiler on any of them. Beside them, what lint and the formatter
// stand on: the compiler's walk watched by an observer that does nothing, and the layout of
// wdr fmt --check.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "driver/run.h"
#include "format/format.h"
#include "hosts/memory_platform.h"
#include "lint/lint.h"
#include "sources.h"
#include "walk/watch.h"

namespace {

struct Source {
  std::string name;
  std::string text;
};

// The best of `runs` timings of each of two jobs, in microseconds, the two taking turns so
// that both meet the same load of the machine; the best is the figure least disturbed by it.
template <typename First, typename Second>
std::pair<double, double> BestMicroseconds(int runs, First first, Second second) {
  auto time = [](auto& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
  };
  std::pair<double, double> best{1e300, 1e300};
  for (int i = 0; i < runs; ++i) {
    best.first = std::min(best.first, time(first));
    best.second = std::min(best.second, time(second));
  }
  return best;
}

// `wdc -q prn` as the program runs it: the source read from the platform, both passes, the
// driver written.
void Compile(const std::string& text) {
  wdc::MemoryPlatform platform;
  platform.files["PRN.WD"] = wdc::MemoryPlatform::Bytes(text.begin(), text.end());
  wdc::RunCompiler(platform, "-q prn", 6);
}

size_t Lint(const std::string& text) { return wdc::lint::LintSource("PRN.WD", text).size(); }

// The walk with an observer installed that hears everything and does nothing.
struct Silent final : wdc::WalkObserver, wdc::DiagnosticSink {
  void receive(const wdc::Diagnostic&) override {}
};
void Walk(const std::string& text) {
  Silent silent;
  wdc::WatchCompilation(text, silent, silent);
}

// The layout compared with the source line by line, as fmt --check does.
struct Changes final : wdc::format::LayoutSink {
  void line(const wdc::format::Line& line, std::string_view text) override {
    any |= text != line.text;
  }
  bool any = false;
};
bool Format(const std::string& text) {
  Changes changes;
  wdc::format::FormatSource(text, changes);
  return changes.any;
}

template <typename Work>
double Best(int runs, Work work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(
        best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                  .count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  std::vector<Source> sources;
  for (wdc::bench::ExampleDriver& example : wdc::bench::ExampleDrivers(WDC_EXAMPLES_DIR)) {
    sources.push_back({"examples/" + example.path.filename().string(), std::move(example.text)});
  }
  sources.push_back({"generated 1 MiB", wdc::bench::LargeDriver(size_t{1} << 20)});

  std::printf(
      "| Source | bytes | wdc | wdr lint | ratio | watched walk | ratio | wdr fmt --check | "
      "ratio |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  bool within = true;
  // A second argument keeps only the sources whose names hold it.
  std::string only = argc > 2 ? argv[2] : "";
  for (const Source& s : sources) {
    if (s.name.find(only) == std::string::npos) continue;
    size_t findings = 0;
    auto [compile, lint] = BestMicroseconds(
        runs, [&] { Compile(s.text); }, [&] { findings = Lint(s.text); });
    double ratio = lint / compile;
    within &= ratio <= 2.0;
    double walk = Best(runs, [&] { Walk(s.text); });
    double format = Best(runs, [&] { Format(s.text); });
    std::printf("| %s | %zu | %.0f us | %.0f us | %.2f | %.0f us | %.2f | %.0f us | %.2f |\n",
                s.name.c_str(), s.text.size(), compile, lint, ratio, walk, walk / compile, format,
                format / compile);
    (void)findings;
  }
  std::printf(within ? "wdr lint is within 2x of wdc on every source\n"
                     : "wdr lint takes more than 2x the time of wdc on a source\n");
  return within ? 0 : 1;
}
