// Fuzzes the reader of compiled drivers: reading, listing, JSON, the page, check's lines, diff
// with its JSON and decompiling must never crash, and each of their texts must stay within the
// bound that the file's size sets; a source that the decompiler writes, with control bytes as
// they are or as escapes, must compile back to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/run.h"
#include "hosts/memory_platform.h"
#include "reader/decompile.h"
#include "reader/diff.h"
#include "reader/driver_image.h"
#include "reader/html_page.h"
#include "reader/json_listing.h"
#include "reader/listing.h"
#include "reader/output_bound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  wdc::reader::Driver driver = wdc::reader::ReadDriver(bytes);
  const size_t bound = wdc::reader::OutputBound(size);
  if (wdc::reader::FormatListing(wdc::reader::ListDriver(driver)).size() > bound) __builtin_trap();
  if (wdc::reader::JsonListing(driver).size() > bound) __builtin_trap();
  if (wdc::reader::HtmlPage(driver, "FUZZ.WDR").size() > bound) __builtin_trap();
  // check's lines: each problem after the file's name and the problem's record and offset.
  size_t checked = 0;
  for (const wdc::reader::Problem& p : driver.problems) checked += p.text.size() + 64;
  if (checked > bound) __builtin_trap();
  if (!wdc::reader::DiffDrivers(driver, bytes, driver, bytes).empty()) __builtin_trap();
  // Against the same bytes with their second half cleared: matched and unmatched records both.
  std::vector<uint8_t> other = bytes;
  std::fill(other.begin() + static_cast<std::ptrdiff_t>(size / 2), other.end(), 0);
  const std::vector<wdc::reader::Change> diff =
      wdc::reader::DiffDrivers(driver, bytes, wdc::reader::ReadDriver(other), other);
  size_t changes = 0;
  for (const wdc::reader::Change& c : diff) changes += wdc::reader::FormatChange(c).size() + 1;
  if (changes > wdc::reader::OutputBound(2 * size)) __builtin_trap();
  if (wdc::reader::ChangesJson(diff).size() > wdc::reader::OutputBound(2 * size)) __builtin_trap();

  for (bool escapes : {false, true}) {
    wdc::reader::DecompileResult result =
        wdc::reader::Decompile(driver, "FUZZ.WDR",
                               {.controls = escapes ? wdc::reader::ControlBytes::kEscaped
                                                    : wdc::reader::ControlBytes::kLiteral});
    if (result.source.size() > bound) __builtin_trap();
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
