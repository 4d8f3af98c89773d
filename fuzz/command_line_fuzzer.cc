// Runs the compiler on arbitrary command-line text, among a few files in memory.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "driver/run.h"
#include "fuzz_checks.h"
#include "hosts/memory_platform.h"

namespace {

using wdc::MemoryPlatform;
using Files = std::map<std::string, MemoryPlatform::Bytes>;

MemoryPlatform::Bytes Text(const std::string& s) { return {s.begin(), s.end()}; }

// Both good sources in the table hold this same text, so one reference driver serves whichever of
// them a command line names.
const char kGoodSource[] = "COMMANDS\r\nRESET <27>E\r\nEND_COMMANDS\r\n";

// Sources the command line may name, and files it must never touch.
Files StartingFiles() {
  Files files;
  files["PRN.WD"] = Text(kGoodSource);
  files["C:\\DRIVERS\\PRN.WD"] = Text(kGoodSource);
  files["BAD.WD"] = Text("XYZ\r\n");
  files["PRN"] = Text("not a source\r\n");
  // The old outputs hold bytes unlike a compiled driver, so a replacement shows up as a change and
  // a failed run must leave them intact.
  files["PRN.WDR"] = Text("an old driver");
  files["C:\\WORK\\OUT.WDR"] = Text("another old driver");
  return files;
}

// The driver that kGoodSource compiles to.
const MemoryPlatform::Bytes& GoodDriver() {
  // Compiled once, on the first call, in a platform of its own, then shared by every later input;
  // at() throws if that compile leaves no PRN.WDR.
  static const MemoryPlatform::Bytes driver = [] {
    MemoryPlatform p;
    p.files["PRN.WD"] = Text(kGoodSource);
    wdc::RunCompiler(p, "-q prn", 6);
    return p.files.at("PRN.WDR");
  }();
  return driver;
}

// The size test comes first because the subtraction would wrap for a short name: "PRN" against
// ".WDR" is 3 - 4.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const MemoryPlatform::Bytes& good = GoodDriver();
  const Files before = StartingFiles();
  MemoryPlatform p;
  // A copy, so that `before` stays untouched for the comparison after the run.
  p.files = before;
  int status = wdc::RunCompiler(p, reinterpret_cast<const char*>(data), size);
  wdc::fuzz::CheckNothingLeftOver(p);

  WDC_FUZZ_CHECK(status == wdc::kExitCompiled || status == wdc::kExitHelpOrFatal ||
                     status == wdc::kExitBadInput,
                 "unknown exit status");
  std::vector<std::string> lines;
  WDC_FUZZ_CHECK(wdc::fuzz::SplitLines(p.console, &lines), "console output not ended by CR LF");
  // Silence is accepted only from a run that compiled, as with -q.
  WDC_FUZZ_CHECK(!lines.empty() || status == wdc::kExitCompiled, "a failed run said nothing");
  if (status == wdc::kExitHelpOrFatal) {
    WDC_FUZZ_CHECK(lines.size() == 10, "status 1 without the help text");
  }

  // Only a compiled driver may appear, change or go; sources and other files stay as they are.
  std::vector<std::string> changed;
  // This loop finds files altered or removed, the next one files added, so no name is listed
  // twice.
  for (const auto& [name, bytes] : before) {
    auto now = p.files.find(name);
    if (now == p.files.end() || now->second != bytes) changed.push_back(name);
  }
  for (const auto& [name, bytes] : p.files) {
    if (before.count(name) == 0) changed.push_back(name);
  }
  if (status != wdc::kExitCompiled) {
    WDC_FUZZ_CHECK(changed.empty(), "a run that compiled nothing changed a file");
    return 0;
  }
  WDC_FUZZ_CHECK(changed.size() <= 1, "a run changed more than one file");
  for (const std::string& name : changed) {
    WDC_FUZZ_CHECK(EndsWith(name, ".WDR"), "a run changed a file that is no compiled driver");
    // A removed driver passes: its name must still end in .WDR, but there are no bytes left to
    // compare.
    auto now = p.files.find(name);
    if (now != p.files.end()) WDC_FUZZ_CHECK(now->second == good, "a driver with wrong bytes");
  }
  return 0;
}
