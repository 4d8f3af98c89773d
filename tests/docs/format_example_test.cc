// The worked example of docs/format.md is what the compiler makes of its source.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "driver/run.h"
#include "hosts/memory_platform.h"

namespace wdc::docs {
namespace {

// The fenced blocks after a heading, each as its lines.
std::vector<std::vector<std::string>> BlocksAfter(const std::string& text,
                                                  const std::string& heading) {
  std::vector<std::vector<std::string>> blocks;
  std::istringstream in(text.substr(text.find(heading) + heading.size()));
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    // Only the first three characters are compared, so an opening fence with a language word after
    // it counts too. The fence lines themselves are not stored.
    if (line.rfind("```", 0) == 0) {
      inside = !inside;
      if (inside) blocks.emplace_back();
    } else if (inside) {
      blocks.back().push_back(line);
    }
  }
  return blocks;
}

// The bytes of a dump in the form "00000000: 8900 0c00 ...  text".
std::vector<uint8_t> ParseDump(const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& line : lines) {
    // The offset, its colon and a blank take 10 characters, and eight groups of four digits with a
    // blank after each take 40, so the text column is cut off.
    std::string hex = line.substr(10, 40);
    for (size_t i = 0; i + 1 < hex.size(); ++i) {
      // In "8900 0c00" the pairs at 0 and 2 give 0x89 and 0x00, the blank at 4 is stepped over,
      // and the next pair starts at 5.
      if (hex[i] == ' ' || hex[i + 1] == ' ') continue;
      bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
      ++i;
    }
  }
  return bytes;
}

TEST(FormatDocument, WorkedExampleIsWhatTheCompilerWrites) {
  std::string text = ReadFile(std::string(WDC_SOURCE_DIR) + "/docs/format.md");
  auto blocks = BlocksAfter(text, "## 6. A worked example");
  ASSERT_GE(blocks.size(), 2u);
  std::string source;
  // getline dropped the line ends; the compiler gets the source with CR LF.
  for (const std::string& line : blocks[0]) source += line + "\r\n";
  std::vector<uint8_t> dump = ParseDump(blocks[1]);

  MemoryPlatform p;
  p.files["TINY.WD"] = MemoryPlatform::Bytes(source.begin(), source.end());
  ASSERT_EQ(RunCompiler(p, "-q tiny", 7), 0);
  EXPECT_EQ(p.console, "");
  // operator[] would add a missing key, so the presence of the file is asserted before it is read.
  ASSERT_EQ(p.files.count("TINY.WDR"), 1u);
  EXPECT_EQ(p.files["TINY.WDR"], dump);
}

}  // namespace
}  // namespace wdc::docs
