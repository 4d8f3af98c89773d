// The language server's work for one change of a document: the didChange message parsed, the
// text read again and linted, and the diagnostics written as the message the client gets.
// On the example drivers and a generated 1 MiB driver; the parts are also timed alone. The
// sessions of edits tell the goal of a reading (1 ms for a source of the examples' size, 5 ms
// for a large one) and whether it was met.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lint/lint.h"
#include "lsp/analysis.h"
#include "lsp/handlers.h"
#include "lsp/server.h"
#include "lsp/world.h"
#include "sources.h"

namespace {

using nlohmann::json;

constexpr const char* kUri = "file:///bench/prn.wd";

struct Source {
  std::string name;
  std::string text;    // as opened
  std::string edited;  // after the change: a blank typed at the start of the middle line
};

std::string Edited(const std::string& text) {
  size_t middle = text.find('\n', text.size() / 2);
  if (middle == std::string::npos) return " " + text;
  std::string edited = text;
  edited.insert(middle + 1, " ");
  return edited;
}

std::string DidChange(const std::string& text, int version) {
  json message = {{"jsonrpc", "2.0"},
                  {"method", "textDocument/didChange"},
                  {"params",
                   {{"textDocument", {{"uri", kUri}, {"version", version}}},
                    {"contentChanges", {{{"text", text}}}}}}};
  return message.dump();
}

// The whole change, turn and turn about between the two texts.
void Change(benchmark::State& state, const Source* source) {
  wdc::lsp::World world;
  world.Set(kUri, source->text, 1);
  const std::string messages[2] = {DidChange(source->edited, 2), DidChange(source->text, 3)};
  size_t turn = 0;
  size_t published = 0;
  for (auto _ : state) {
    json message = json::parse(messages[turn]);
    turn ^= 1;
    const json& params = message["params"];
    const wdc::lsp::Document& d =
        world.Set(kUri, params["contentChanges"][0]["text"].get_ref<const std::string&>(),
                  params["textDocument"]["version"].get<int64_t>());
    json notification = {{"jsonrpc", "2.0"},
                         {"method", "textDocument/publishDiagnostics"},
                         {"params", wdc::lsp::PublishDiagnostics(world, d)}};
    published += notification.dump().size();
  }
  benchmark::DoNotOptimize(published);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(source->text.size()));
}

// Whole sessions of the server over memory: the document opened, then changed by edits of one
// range each (a blank typed at the start of the middle line, then taken out), as an editor
// sends them. The figure is the time per reading of the document.
void Edits(benchmark::State& state, const Source* source) {
  constexpr int kEdits = 20;
  size_t middle = source->text.find('\n', source->text.size() / 2);
  int64_t line = 0;
  for (size_t i = 0; i < middle && middle != std::string::npos; ++i) {
    if (source->text[i] == '\n') ++line;
  }
  ++line;
  auto frame = [](const json& message) {
    std::string body = message.dump();
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  auto position = [](int64_t l, int64_t c) { return json{{"line", l}, {"character", c}}; };
  std::string input =
      frame({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}}) +
      frame({{"jsonrpc", "2.0"},
             {"method", "textDocument/didOpen"},
             {"params",
              {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", source->text}}}}}});
  for (int i = 0; i < kEdits; ++i) {
    bool insert = i % 2 == 0;
    json range = {{"start", position(line, 0)}, {"end", position(line, insert ? 0 : 1)}};
    input += frame({{"jsonrpc", "2.0"},
                    {"method", "textDocument/didChange"},
                    {"params",
                     {{"textDocument", {{"uri", kUri}, {"version", i + 2}}},
                      {"contentChanges", {{{"range", range}, {"text", insert ? " " : ""}}}}}}});
  }
  input += frame({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}}) +
           frame({{"jsonrpc", "2.0"}, {"method", "exit"}});
  double seconds = 0;
  for (auto _ : state) {
    std::istringstream in(input);
    std::ostringstream out, log;
    auto start = std::chrono::steady_clock::now();
    int status = wdc::lsp::RunLanguageServer(in, out, log, {});
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) {
      state.SkipWithError(("the session failed: " + log.str()).c_str());
      break;
    }
  }
  state.counters["per_reading"] = benchmark::Counter(
      kEdits + 1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  double goal = source->text.size() < (size_t{64} << 10) ? 1e-3 : 5e-3;
  double perReading = seconds / static_cast<double>(state.iterations()) / (kEdits + 1);
  state.counters["goal"] = goal;
  state.counters["met"] = perReading <= goal ? 1 : 0;
}

// The server's own reading of the text: lines, blocks, names and tokens.
void Analyze(benchmark::State& state, const Source* source) {
  for (auto _ : state) benchmark::DoNotOptimize(wdc::lsp::Analyze(source->text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(source->text.size()));
}

// The linter's findings.
void Lint(benchmark::State& state, const Source* source) {
  for (auto _ : state) benchmark::DoNotOptimize(wdc::lint::LintSource(kUri, source->text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(source->text.size()));
}

std::vector<Source>& Sources() {
  static std::vector<Source> sources;
  return sources;
}

void CollectSources() {
  for (const wdc::bench::ExampleDriver& example : wdc::bench::ExampleDrivers(WDC_EXAMPLES_DIR)) {
    Sources().push_back(
        {"example/" + example.path.stem().string(), example.text, Edited(example.text)});
  }
  // The generated widths are 0, which lint warns about on every pair; an author would have
  // silenced that warning, and the server then sends the hundred findings left, not 100,000.
  std::string large =
      "! wdr-lint: disable-file=zero-width\r\n" + wdc::bench::LargeDriver(size_t{1} << 20);
  Sources().push_back({"generated/1MiB", large, Edited(large)});
}

}  // namespace

int main(int argc, char** argv) {
  CollectSources();
  for (const Source& source : Sources()) {
    using Benchmark = void (*)(benchmark::State&, const Source*);
    const std::pair<const char*, Benchmark> kinds[] = {
        {"Change/", Change}, {"Edits/", Edits}, {"Analyze/", Analyze}, {"Lint/", Lint}};
    for (const auto& [name, function] : kinds) {
      benchmark::RegisterBenchmark((name + source.name).c_str(), function, &source)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
