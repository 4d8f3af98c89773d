// Compiled, decompiled and compiled again, a driver keeps every byte: for generated sources,
// the examples and the end-to-end cases of the compiler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "compile_in_memory.h"
#include "reader/decompile.h"
#include "reader/driver_image.h"
#include "source_generator.h"
#ifdef WDR_HAVE_E2E_CASES
#include "e2e/compile_case.h"
#endif

namespace wdc::test {
namespace {

// Decompiles `driver` and compiles the result; returns a description of what went wrong.
std::string RoundTrip(const std::vector<uint8_t>& driver) {
  reader::DecompileResult d = reader::Decompile(reader::ReadDriver(driver), "PRN.WDR");
  if (!d.ok) {
    std::string why = "decompile refused:";
    for (const std::string& r : d.reasons) why += "\n  " + r;
    return why;
  }
  Compiled again = CompileSource(d.source);
  if (!again.driver) return "the decompiled source does not compile:\n" + again.console + d.source;
  if (*again.driver != driver) {
    return "the decompiled source compiles to other bytes:\n" + again.console + d.source;
  }
  if (!again.console.empty()) return "the decompiled source draws messages:\n" + again.console;
  return "";
}

TEST(RoundTrip, GeneratedSources) {
  int compiled = 0;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    std::string source = GenerateSource(seed);
    Compiled first = CompileSource(source);
    ASSERT_TRUE(first.driver.has_value() && first.console.empty())
        << "seed " << seed << ": the generated source does not compile:\n"
        << first.console << source;
    ++compiled;
    std::string failure = RoundTrip(*first.driver);
    ASSERT_EQ(failure, "") << "seed " << seed << "\n--- generated source:\n" << source;
  }
  EXPECT_EQ(compiled, 3000);
}

TEST(RoundTrip, Examples) {
  namespace fs = std::filesystem;
  int examples = 0;
  for (const auto& entry : fs::directory_iterator(WDC_EXAMPLES_DIR)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".wd" && ext != ".WD") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Compiled first = CompileSource(source);
    if (!first.driver || !first.console.empty()) continue;  // only sources without errors
    ++examples;
    EXPECT_EQ(RoundTrip(*first.driver), "") << entry.path();
  }
  EXPECT_GT(examples, 0) << "no example compiled in " << WDC_EXAMPLES_DIR;
}

#ifdef WDR_HAVE_E2E_CASES
TEST(RoundTrip, EndToEndCases) {
  int drivers = 0;
  for (const CompileCase& c : AllCompileCases()) {
    if (!c.driver) continue;
    ++drivers;
    EXPECT_EQ(RoundTrip(*c.driver), "") << c.name;
  }
  EXPECT_GT(drivers, 0);
}
#endif

}  // namespace
}  // namespace wdc::test
