// Runs the compiler on an arbitrary source while one platform fault strikes: an exhausted
// heap, a failing read, a full disk, a failing seek, a failing commit of the driver, or a
// failing rewind of the source. The first four bytes choose the fault; the rest is the
// source PRN.WD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/run.h"
#include "fuzz_checks.h"
#include "hosts/memory_platform.h"

namespace {

using wdc::MemoryPlatform;

// Stands at the very end of the console with no CR LF after it, so it has to be cut off before the
// text is split into lines.
constexpr const char kFatal[] = "\r\nTARVO UNRECOVERABLE ERROR 20 11";
constexpr const char kNoMemory[] = "\r\nINSUFFICIENT MEMORY\r\n";

void Arm(MemoryPlatform& p, uint8_t kind, uint16_t at) {
  // The remainder is 0 to 6, so every byte selects one case: a kind of 9 gives 2, which arms a
  // failing read on open number 2.
  switch (kind % 7) {
    case 0:
      p.allocationsBeforeFailure = at % 64;
      break;
    case 1:
    case 2:
      p.failReadOnOpenNumber = kind % 7;
      p.failReadAfterBytes = at;
      break;
    case 3:
      p.failWriteAfterBytes = at;
      break;
    case 4:
      p.failSeek = true;
      break;
    case 5:
      p.failClose = true;
      break;
    default:
      p.failOpenForReadingNumber = 2;
      break;
  }
}

// Notes whether an armed fault struck: an operation of the platform failed.
class Recording : public MemoryPlatform {
 public:
  bool struck = false;

  int openForReading(const char* name, wdc::FileHandle* file) override {
    return note(MemoryPlatform::openForReading(name, file));
  }
  int read(wdc::FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) override {
    return note(MemoryPlatform::read(file, buffer, capacity, count));
  }
  int write(wdc::FileHandle file, const uint8_t* bytes, size_t count) override {
    return note(MemoryPlatform::write(file, bytes, count));
  }
  int seekToStart(wdc::FileHandle file) override { return note(MemoryPlatform::seekToStart(file)); }
  int close(wdc::FileHandle file) override { return note(MemoryPlatform::close(file)); }
  int commitOutput(wdc::FileHandle file, const char* target) override {
    return note(MemoryPlatform::commitOutput(file, target));
  }
  void* allocate(size_t size) override {
    void* block = MemoryPlatform::allocate(size);
    // Failure shows as a null block here, not as a status, so note() cannot serve.
    if (block == nullptr) struck = true;
    return block;
  }

 private:
  // Hands the status on unchanged, so the compiler sees what the platform returned. Once set,
  // struck stays set for the run.
  int note(int status) {
    if (status != 0) struck = true;
    return status;
  }
};

size_t Count(const std::vector<std::string>& lines, const std::string& tail) {
  size_t n = 0;
  for (const std::string& l : lines) {
    // The length test must come first: for a line shorter than the tail the subtraction would wrap
    // around. The comparison adds 0 or 1.
    n += l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint8_t kind = data[0];
  // Low byte first: 0x34 then 0x12 gives 0x1234.
  const uint16_t at = static_cast<uint16_t>(data[1] | data[2] << 8);
  const size_t readChunk = data[3] % 8;
  const MemoryPlatform::Bytes source(data + 4, data + size);

  // The same source without a fault, as the reference for the driver; its status and console are
  // not looked at.
  MemoryPlatform clean;
  clean.files["PRN.WD"] = source;
  wdc::RunCompiler(clean, "-q prn", 6);

  Recording p;
  p.files["PRN.WD"] = source;
  p.readChunk = readChunk;
  Arm(p, kind, at);
  int status = wdc::RunCompiler(p, "-q prn", 6);
  // Comes before the status is examined, so a run that ends in a fatal stop must also have closed
  // its files and returned its heap.
  wdc::fuzz::CheckNothingLeftOver(p);

  std::string console = p.console;
  if (status == wdc::kExitHelpOrFatal) {
    bool fatal =
        console.size() >= sizeof(kFatal) - 1 &&
        console.compare(console.size() - (sizeof(kFatal) - 1), std::string::npos, kFatal) == 0;
    WDC_FUZZ_CHECK(fatal || console == kNoMemory, "status 1 without a fatal stop");
    // Error lines printed before the stop stay and are checked below. What is left may be exactly
    // the memory message, which the next line drops; its leading CR LF would otherwise split off
    // an empty line and fail the prefix check.
    if (fatal) console.resize(console.size() - (sizeof(kFatal) - 1));
    if (console == kNoMemory) console.clear();
  } else {
    WDC_FUZZ_CHECK(status == wdc::kExitCompiled, "a compilation did not end with status 0");
  }

  std::vector<std::string> lines;
  WDC_FUZZ_CHECK(wdc::fuzz::SplitLines(console, &lines), "console output not ended by CR LF");
  for (const std::string& line : lines) {
    WDC_FUZZ_CHECK(line.rfind("Error PRN.WD ", 0) == 0, "a quiet run printed a non-error line");
  }
  WDC_FUZZ_CHECK(Count(lines, ": Cannot read input file") <= 2, "a read failure reported again");
  WDC_FUZZ_CHECK(Count(lines, ": Cannot write output file") <= 1, "a write failure reported again");

  auto output = p.files.find("PRN.WDR");
  // A fatal stop is not quiet even when no error line came before it, so it must leave no driver.
  bool quiet = status == wdc::kExitCompiled && lines.empty();
  // A failed operation may cost bytes of the driver: the run must say so.
  WDC_FUZZ_CHECK(!(p.struck && quiet), "a fault struck and the run reported nothing");
  if (quiet) {
    // Nothing went wrong that the run noticed: then nothing went wrong.
    WDC_FUZZ_CHECK(output != p.files.end(), "a clean run left no driver");
    // Tested before operator[] below, which would insert an empty driver for a missing name.
    WDC_FUZZ_CHECK(clean.files.count("PRN.WDR") == 1, "a fault made a bad source compile");
    WDC_FUZZ_CHECK(output->second == clean.files["PRN.WDR"], "a fault changed the driver silently");
  } else {
    WDC_FUZZ_CHECK(output == p.files.end(), "a failed run left a driver");
  }
  for (const auto& [name, bytes] : p.files) {
    WDC_FUZZ_CHECK(name == "PRN.WD" || name == "PRN.WDR", "a run left a file behind");
  }
  WDC_FUZZ_CHECK(p.files.at("PRN.WD") == source, "a run changed its source");
  return 0;
}
