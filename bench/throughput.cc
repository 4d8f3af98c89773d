// Throughput in MB/s of source: the line reader with the statement splitter, and whole runs
// of the compiler in memory, watched and not, on the example drivers and on generated
// sources.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/console.h"
#include "base/diagnostics.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"
#include "driver/run.h"
#include "hosts/memory_platform.h"
#include "hosts/view_platform.h"
#include "source/source_reader.h"
#include "source/walk_observer.h"
#include "sources.h"

namespace {

constexpr size_t kLargeBytes = size_t{64} << 20;
constexpr const char* kSourceName = "PRN.WD";
constexpr const char* kOutputName = "PRN.WDR";

struct Source {
  std::string name;
  std::string text;
};

void ReportThroughput(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  // Decimal megabytes of source per second, as the throughput figures are quoted.
  state.counters["MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e6,
                                            benchmark::Counter::kIsIterationInvariantRate);
}

wdc::MemoryPlatform::Bytes ToBytes(const std::string& text) {
  return wdc::MemoryPlatform::Bytes(text.begin(), text.end());
}

// One pass of the reader: every line read and split against the top-level keywords.
void ReadAndSplit(benchmark::State& state, const Source* source) {
  wdc::MemoryPlatform platform;
  platform.files[kSourceName] = ToBytes(source->text);
  wdc::Console console(platform);
  wdc::Diagnostics diagnostics(console);
  wdc::SourceReader reader(platform, diagnostics);
  for (auto _ : state) {
    if (reader.open(kSourceName) != 0) {
      state.SkipWithError("cannot open the source");
      break;
    }
    int lines = 0;
    while (reader.nextLine() != wdc::status::kEndOfSource) {
      benchmark::DoNotOptimize(reader.splitStatement(wdc::kTopLevelKeywords));
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
    reader.close();
  }
  ReportThroughput(state, source->text.size());
}

// A whole run, `wdc -q prn`: both passes, the record file and the console.
void Compile(benchmark::State& state, const Source* source) {
  wdc::MemoryPlatform platform;
  platform.files[kSourceName] = ToBytes(source->text);
  // The source must compile cleanly, or the run would measure the error path.
  if (wdc::RunCompiler(platform, "-q prn", 6) != wdc::kExitCompiled || !platform.console.empty() ||
      platform.files.count(kOutputName) == 0) {
    state.SkipWithError(("does not compile cleanly: " + platform.console).c_str());
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(wdc::RunCompiler(platform, "-q prn", 6));
  }
  ReportThroughput(state, source->text.size());
}

struct Silent final : wdc::WalkObserver {};
struct Dropped final : wdc::DiagnosticSink {
  void receive(const wdc::Diagnostic&) override {}
};

// Both passes with an observer installed that does nothing with what it is told: the cost
// of being watched, without that of any watcher.
void Watched(benchmark::State& state, const Source* source) {
  for (auto _ : state) {
    wdc::ViewPlatform platform(source->text);
    Dropped dropped;
    wdc::Diagnostics diagnostics(dropped);
    wdc::Compilation c(platform, diagnostics);
    Silent silent;
    c.setObserver(&silent);
    c.reader.open(kSourceName);
    wdc::FileHandle output = wdc::kNoFile;
    platform.createOutput(kOutputName, c.reader.file(), &output);
    c.writer.setOutput(output);
    wdc::CompileSource(c);
    c.reader.close();
    benchmark::DoNotOptimize(c.recordCounter);
  }
  ReportThroughput(state, source->text.size());
}

std::vector<Source>& Sources() {
  static std::vector<Source> sources;
  return sources;
}

void CollectSources() {
  for (wdc::bench::ExampleDriver& example : wdc::bench::ExampleDrivers(WDC_EXAMPLES_DIR)) {
    Sources().push_back({"example/" + example.path.stem().string(), std::move(example.text)});
  }
  Sources().push_back({"generated/small", wdc::bench::SmallDriver()});
  Sources().push_back({"generated/64MiB", wdc::bench::LargeDriver(kLargeBytes)});
}

}  // namespace

int main(int argc, char** argv) {
  CollectSources();
  for (const Source& source : Sources()) {
    benchmark::RegisterBenchmark(("ReadAndSplit/" + source.name).c_str(), ReadAndSplit, &source)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Compile/" + source.name).c_str(), Compile, &source)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Watched/" + source.name).c_str(), Watched, &source)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
