// Runs the whole compiler on arbitrary bytes as the source PRN.WD, in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/run.h"
#include "fuzz_checks.h"
#include "hosts/memory_platform.h"

namespace {

using wdc::MemoryPlatform;

struct Outcome {
  int status;
  std::string console;
  std::map<std::string, MemoryPlatform::Bytes> files;
};

// Each call builds its own platform, so two runs share no files or console; the result holds
// copies that outlive it.
Outcome Compile(const uint8_t* data, size_t size, size_t readChunk) {
  MemoryPlatform p;
  p.readChunk = readChunk;
  p.files["PRN.WD"].assign(data, data + size);
  int status = wdc::RunCompiler(p, "-q prn", 6);
  wdc::fuzz::CheckNothingLeftOver(p);
  return {status, p.console, p.files};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Outcome whole = Compile(data, size, 0);
  // Status 0 is required of sources with errors too; the console lines then decide whether a
  // driver must exist.
  WDC_FUZZ_CHECK(whole.status == wdc::kExitCompiled, "a compilation did not end with status 0");
  // Counted before operator[] below, which inserts an empty entry when the name is missing.
  WDC_FUZZ_CHECK(whole.files.size() <= 2, "a stray file was created");
  WDC_FUZZ_CHECK(whole.files["PRN.WD"] == std::vector<uint8_t>(data, data + size),
                 "the source was changed");

  std::vector<std::string> lines;
  WDC_FUZZ_CHECK(wdc::fuzz::SplitLines(whole.console, &lines), "console output not ended by CR LF");
  for (const std::string& line : lines) {
    WDC_FUZZ_CHECK(line.rfind("Error PRN.WD ", 0) == 0, "a quiet run printed a non-error line");
  }
  auto output = whole.files.find("PRN.WDR");
  if (lines.empty()) {
    WDC_FUZZ_CHECK(output != whole.files.end(), "a clean run left no driver");
    // The macro evaluates its text only after the condition has failed, so the second call yields
    // the reason and not null.
    WDC_FUZZ_CHECK(wdc::fuzz::DriverFault(output->second) == nullptr,
                   wdc::fuzz::DriverFault(output->second));
  } else {
    WDC_FUZZ_CHECK(output == whole.files.end(), "a run with errors left a driver");
  }

  // How the file system cuts the source into reads must not matter.
  Outcome bytewise = Compile(data, size, 1);
  WDC_FUZZ_CHECK(bytewise.console == whole.console, "console depends on the read size");
  // Compares whole maps, names and bytes, so a driver present in one run and absent in the other
  // fails as well.
  WDC_FUZZ_CHECK(bytewise.files == whole.files, "driver depends on the read size");
  return 0;
}
