// wdr lint and wdr fmt on arbitrary bytes as a source: lint's errors are the compiler's
// messages line for line, every finding lies within its line, and the layout keeps what
// the source compiles to, every line end, and settles after one run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "format/format.h"
#include "fuzz_checks.h"
#include "hosts/memory_platform.h"
#include "lint/lint.h"

namespace {

struct Run {
  std::string console;
  std::map<std::string, wdc::MemoryPlatform::Bytes> files;
};

Run Compile(std::string_view source) {
  wdc::MemoryPlatform p;
  p.files["PRN.WD"].assign(source.begin(), source.end());
  wdc::RunCompiler(p, "-q prn", 6);
  p.files.erase("PRN.WD");
  return {p.console, p.files};
}

std::string LineEnds(std::string_view text) {
  std::string ends;
  for (char c : text) {
    if (c == '\r' || c == '\n') ends += c;
  }
  return ends;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  Run compiled = Compile(source);

  std::string errors;
  for (const wdc::lint::Finding& f : wdc::lint::LintSource("PRN.WD", source)) {
    WDC_FUZZ_CHECK(f.where.line >= 1, "a finding without a line");
    WDC_FUZZ_CHECK(f.where.endColumn == 0 || f.where.endColumn >= f.where.column,
                   "a finding ends before it begins");
    if (f.severity == wdc::lint::Severity::kError) {
      errors += "Error PRN.WD " + std::to_string(f.where.line) + ": " + f.text + "\r\n";
    } else {
      WDC_FUZZ_CHECK(!f.name.empty(), "a warning without a name");
    }
  }
  WDC_FUZZ_CHECK(errors == compiled.console, "lint's errors differ from the compiler's");

  std::string formatted = wdc::format::FormatSource(source);
  WDC_FUZZ_CHECK(wdc::format::FormatSource(formatted) == formatted, "a second layout differs");
  WDC_FUZZ_CHECK(LineEnds(formatted) == LineEnds(source), "the layout changed the line ends");
  Run after = Compile(formatted);
  WDC_FUZZ_CHECK(after.console == compiled.console, "the layout changed the messages");
  WDC_FUZZ_CHECK(after.files == compiled.files, "the layout changed the driver");
  return 0;
}
