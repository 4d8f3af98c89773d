// Compiles every example driver and checks that a well-formed compiled driver comes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/memory_platform.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ExampleStems() {
  std::vector<std::string> stems;
  for (const auto& entry : fs::directory_iterator(fs::path(WDC_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() == ".wd") stems.push_back(entry.path().stem().string());
  }
  std::sort(stems.begin(), stems.end());
  return stems;
}

uint16_t U16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST(Examples, ThereAreAtLeastThree) { EXPECT_GE(ExampleStems().size(), 3u); }

class Example : public ::testing::TestWithParam<std::string> {};

TEST_P(Example, CompilesWithoutErrors) {
  const std::string stem = GetParam();
  std::ifstream in(fs::path(WDC_SOURCE_DIR) / "examples" / (stem + ".wd"), std::ios::binary);
  ASSERT_TRUE(in) << stem;
  wdc::MemoryPlatform p;
  p.files[Upper(stem) + ".WD"] = wdc::MemoryPlatform::Bytes(std::istreambuf_iterator<char>(in), {});

  std::string tail = "-q " + stem;
  EXPECT_EQ(wdc::RunCompiler(p, tail.data(), tail.size()), 0);
  EXPECT_EQ(p.console, "");

  auto driver = p.files.find(Upper(stem) + ".WDR");
  ASSERT_NE(driver, p.files.end());
  const std::vector<uint8_t>& d = driver->second;
  // The container: prefix, records back to back, then the table that ends the file.
  ASSERT_GE(d.size(), 18u);
  uint16_t table = U16(d, 0);
  uint16_t tableSize = U16(d, 2);
  ASSERT_EQ(d.size(), size_t{table} + tableSize);
  size_t entries = tableSize / 2;
  ASSERT_GE(entries, 2u);
  EXPECT_EQ(U16(d, table), 4);
  EXPECT_EQ(U16(d, table + 2 * (entries - 1)), table);
  for (size_t i = 1; i < entries; ++i) {
    EXPECT_LE(U16(d, table + 2 * (i - 1)), U16(d, table + 2 * i));
  }
  // The header record: the magic text and at least two model names, each naming a record.
  EXPECT_EQ(std::string(d.begin() + 4, d.begin() + 10), std::string("WDR05\0", 6));
  uint16_t models = U16(d, 4 + 8);
  EXPECT_GE(models, 2u);
  for (uint16_t m = 0; m < models; ++m) {
    uint16_t record = U16(d, 4 + 10 + 26 * m);
    EXPECT_GE(record, 2u);
    EXPECT_LT(record, entries);
  }
}

std::string Name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Drivers, Example, ::testing::ValuesIn(ExampleStems()), Name);

}  // namespace
