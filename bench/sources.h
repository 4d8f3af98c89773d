// Driver sources for the benchmarks: the shipped examples, a small complete driver and a large
// one of any size.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace wdc::bench {

// A complete driver of a few kilobytes: commands, two width tables, a translate table,
// two typefaces and a model. Compiles without errors.
std::string SmallDriver();

// A driver of at least `bytes` bytes that compiles without errors. Its bulk is long WIDTHS
// and TRANSLATES blocks: lines of width pairs that leave their bytes without a width (and
// so may repeat), comment lines, blank lines and pair lines with trailing comments. A comment
// at its top silences the warnings of lint that these traps would raise.
std::string LargeDriver(size_t bytes);

struct ExampleDriver {
  std::filesystem::path path;
  std::string text;
};
// The `.wd` files of `folder`, in the order of their names; a message on standard error when
// there are none.
std::vector<ExampleDriver> ExampleDrivers(const char* folder);

}  // namespace wdc::bench
