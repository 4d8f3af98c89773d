// Sources for the property tests of lint and fmt: examples, end-to-end cases, generated and
// mutated sources, and the compiler's verdict on each.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wdr/compile_in_memory.h"

namespace wdc::test {

struct NamedSource {
  std::string name;
  std::string bytes;
};

std::vector<NamedSource> ExampleSources();
// Every source of the end-to-end cases; `clean` keeps only those that compile without error.
std::vector<NamedSource> EndToEndSources(bool clean);
// Sources of the seeded generator, seeds [first, first + count).
std::vector<NamedSource> GeneratedSources(uint32_t first, uint32_t count);
// Sources made by a few seeded edits each of the examples, end-to-end and generated sources.
std::vector<NamedSource> MutatedSources(uint32_t count);

// The compiler's error lines as (line, text), in its order.
std::vector<std::pair<uint32_t, std::string>> WdcErrors(const std::string& console);

}  // namespace wdc::test
