// Compiles every example driver and reads the compiled driver back: sound, with its models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/run.h"
#include "hosts/memory_platform.h"
#include "reader/driver_image.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ExampleStems() {
  std::vector<std::string> stems;
  for (const auto& entry : fs::directory_iterator(fs::path(WDC_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() == ".wd") stems.push_back(entry.path().stem().string());
  }
  // The order of a directory iteration is unspecified; sorting gives the tests the same order on
  // every run.
  std::sort(stems.begin(), stems.end());
  return stems;
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
  // the cast to unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The suite below has one test per stem found, so too few examples would otherwise go unnoticed.
TEST(Examples, ThereAreAtLeastThree) { EXPECT_GE(ExampleStems().size(), 3u); }

class Example : public ::testing::TestWithParam<std::string> {};

TEST_P(Example, CompilesWithoutErrors) {
  const std::string stem = GetParam();
  std::ifstream in(fs::path(WDC_SOURCE_DIR) / "examples" / (stem + ".wd"), std::ios::binary);
  ASSERT_TRUE(in) << stem;
  wdc::MemoryPlatform p;
  // The file is stored under its upper-case name while the tail passes the stem as it is: stem
  // "prn" is stored as PRN.WD, and its driver is looked up as PRN.WDR.
  p.files[Upper(stem) + ".WD"] = wdc::MemoryPlatform::Bytes(std::istreambuf_iterator<char>(in), {});

  std::string tail = "-q " + stem;
  EXPECT_EQ(wdc::RunCompiler(p, tail.data(), tail.size()), 0);
  // Any message on the console fails the test, even when the status is 0.
  EXPECT_EQ(p.console, "");

  auto driver = p.files.find(Upper(stem) + ".WDR");
  // Must stop the test here, since the iterator is dereferenced next.
  ASSERT_NE(driver, p.files.end());
  // The reader finds the container and every record sound: a header with at least two
  // model names, each naming a model record.
  const wdc::reader::Driver d = wdc::reader::ReadDriver(driver->second);
  // These failures do not end the test, so one run reports every problem.
  for (const wdc::reader::Problem& problem : d.problems) {
    ADD_FAILURE() << "record " << problem.record << ", offset " << problem.offset << ": "
                  << problem.text;
  }
  // Checked before the header of record 1 is read.
  ASSERT_EQ(d.kindOf(1), wdc::reader::Kind::kHeader);
  const wdc::reader::HeaderBody& header = d.record(1)->header;
  // The length 6 takes in the NUL after the five characters; without it the string would end
  // before the NUL.
  EXPECT_EQ(header.magic, std::string("WDR05\0", 6));
  EXPECT_GE(header.models.size(), 2u);
  for (const wdc::reader::ModelEntry& model : header.models) {
    EXPECT_EQ(d.kindOf(model.record), wdc::reader::Kind::kModel) << model.name;
  }
}

// The stem becomes the test name unchanged, so it may hold only letters, digits and underscores,
// as GoogleTest requires.
std::string Name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Drivers, Example, ::testing::ValuesIn(ExampleStems()), Name);

}  // namespace
