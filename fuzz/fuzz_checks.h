// Checks shared by the fuzz targets: what every run must leave behind, whatever its input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/memory_platform.h"

namespace wdc::fuzz {

// A broken promise is a finding: abort, so that libFuzzer keeps the input.
#define WDC_FUZZ_CHECK(condition, what)                                       \
  do {                                                                        \
    if (!(condition)) {                                                       \
      std::fprintf(stderr, "broken: %s (%s:%d)\n", what, __FILE__, __LINE__); \
      std::abort();                                                           \
    }                                                                         \
  } while (0)

inline uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Null when `b` is a complete compiled driver, else what is wrong with it.
inline const char* DriverFault(const std::vector<uint8_t>& b) {
  if (b.size() < 18) return "driver shorter than prefix, header and table";
  size_t tableOffset = U16(b, 0);
  size_t tableSize = U16(b, 2);
  if (tableSize < 4 || tableSize % 2 != 0) return "bad record table size";
  if (tableOffset + tableSize != b.size()) return "prefix does not describe the file";
  size_t entries = tableSize / 2;
  if (entries > 101) return "more than 100 records";
  if (U16(b, tableOffset) != 4) return "record 1 does not start at offset 4";
  for (size_t i = 1; i < entries; ++i) {
    size_t at = U16(b, tableOffset + 2 * i);
    if (at < U16(b, tableOffset + 2 * (i - 1))) return "record offsets go backwards";
    if (at - U16(b, tableOffset + 2 * (i - 1)) > 1024) return "record longer than 1024 bytes";
  }
  if (U16(b, tableOffset + 2 * (entries - 1)) != tableOffset) return "table end is not T";
  static const uint8_t kMagic[6] = {'W', 'D', 'R', '0', '5', 0};
  for (size_t i = 0; i < 6; ++i) {
    if (b[4 + i] != kMagic[i]) return "bad magic field";
  }
  size_t models = U16(b, 12);
  if (U16(b, tableOffset + 2) - 4 != 10 + 26 * models) return "header length disagrees";
  return nullptr;
}

// The console split at CR LF; false when the text does not end in CR LF.
inline bool SplitLines(const std::string& console, std::vector<std::string>* lines) {
  size_t start = 0;
  while (start < console.size()) {
    size_t end = console.find("\r\n", start);
    if (end == std::string::npos) return false;
    lines->push_back(console.substr(start, end - start));
    start = end + 2;
  }
  return true;
}

// A run must close every file it opened and return every heap block it took.
inline void CheckNothingLeftOver(const MemoryPlatform& p) {
  WDC_FUZZ_CHECK(p.openFiles() == 0, "a file was left open");
  WDC_FUZZ_CHECK(p.liveAllocations == 0, "a heap block was not returned");
}

}  // namespace wdc::fuzz
