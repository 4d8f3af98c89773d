// Fuzzes the reader of compiled drivers: reading, listing, JSON, diff and decompiling must
// never crash, and a source that the decompiler writes, with control bytes as they are or as
// escapes, must compile back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/memory_platform.h"
#include "reader/decompile.h"
#include "reader/diff.h"
#include "reader/driver_image.h"
#include "reader/json_listing.h"
#include "reader/listing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  wdc::reader::Driver driver = wdc::reader::ReadDriver(bytes);
  wdc::reader::FormatListing(wdc::reader::ListDriver(driver));
  wdc::reader::JsonListing(driver);
  if (!wdc::reader::DiffDrivers(driver, bytes, driver, bytes).empty()) __builtin_trap();

  for (bool escapes : {false, true}) {
    wdc::reader::DecompileResult result =
        wdc::reader::Decompile(driver, "FUZZ.WDR",
                               {.controls = escapes ? wdc::reader::ControlBytes::kEscaped
                                                    : wdc::reader::ControlBytes::kLiteral});
    if (!result.ok) return 0;
    wdc::MemoryPlatform platform;
    platform.files["PRN.WD"] =
        wdc::MemoryPlatform::Bytes(result.source.begin(), result.source.end());
    wdc::RunCompiler(platform, "-q prn", 6);
    auto it = platform.files.find("PRN.WDR");
    if (it == platform.files.end() || it->second != bytes) __builtin_trap();
  }
  return 0;
}
