// Large and degenerate sources: the run ends with the right kind of result, and the heap
// the compiler takes does not grow with the size of the source.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "fault_run.h"

namespace wdc::faults {
namespace {

constexpr size_t kMiB = 1 << 20;

// `unit` over and over, until at least `bytes` bytes.
MemoryPlatform::Bytes Repeated(const std::string& unit, size_t bytes) {
  MemoryPlatform::Bytes out(unit.begin(), unit.end());
  while (out.size() < bytes) out.insert(out.end(), out.begin(), out.end());
  size_t units = (bytes + unit.size() - 1) / unit.size();
  out.resize(units * unit.size());
  return out;
}

MemoryPlatform::Bytes RandomBytes(size_t bytes) {
  std::mt19937 random(20240601);
  MemoryPlatform::Bytes out(bytes);
  for (uint8_t& b : out) b = static_cast<uint8_t>(random());
  return out;
}

// The heap the compiler takes for a source that enters nothing in the lists.
int64_t PeakForAnEmptySource() {
  FaultRun r("");
  r.run();
  return r.platform.peakAllocatedBytes;
}

enum class Result { kEmptyDriver, kErrors };

struct DegenerateCase {
  const char* name;
  std::function<MemoryPlatform::Bytes()> source;
  Result result;
  // For kErrors: the message that every error line must carry, or empty for any.
  std::string message;
  size_t errorLines;  // 0: any number
};

void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.name; }

const DegenerateCase kCases[] = {
    // A last line without a line end is never delivered.
    {"MegabyteLineWithoutLineEnd", [] { return Repeated("A", kMiB); }, Result::kEmptyDriver, "", 0},
    {"MegabyteLine",
     [] {
       MemoryPlatform::Bytes b = Repeated("A", kMiB);
       b.push_back('\r');
       b.push_back('\n');
       return b;
     },
     Result::kErrors, "Illegal command " + std::string(31, 'A'), 1},
    {"MillionEmptyLines", [] { return Repeated("\r\n", 2 * 1000000); }, Result::kEmptyDriver, "",
     0},
    {"MillionLinesOfBlanks", [] { return Repeated(" \t\n", 3 * 1000000); }, Result::kEmptyDriver,
     "", 0},
    {"AllNulBytes", [] { return MemoryPlatform::Bytes(kMiB, 0x00); }, Result::kEmptyDriver, "", 0},
    {"AllFFBytes", [] { return MemoryPlatform::Bytes(kMiB, 0xFF); }, Result::kEmptyDriver, "", 0},
    // A Ctrl-Z that starts a line is a character of it, the next one ends the line.
    {"AllCtrlZ", [] { return MemoryPlatform::Bytes(kMiB, 0x1A); }, Result::kErrors,
     "Illegal command \x1A", kMiB / 2},
    {"NulLines", [] { return Repeated(std::string("\0\0\0\r\n", 5), kMiB); }, Result::kEmptyDriver,
     "", 0},
    {"BinaryFile", [] { return RandomBytes(kMiB); }, Result::kErrors, "", 0},
    // One block open from the first line to the end of a large source.
    {"BlockNeverClosed",
     [] {
       MemoryPlatform::Bytes b = Repeated("MODEL\r\n", 7);
       MemoryPlatform::Bytes rest = Repeated("NAME\r\n", kMiB);
       b.insert(b.end(), rest.begin(), rest.end());
       return b;
     },
     Result::kErrors, "", 0},
};

class DegenerateSource : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateSource, FinishesWithTheRightResultInBoundedMemory) {
  const DegenerateCase& c = GetParam();
  const int64_t emptyPeak = PeakForAnEmptySource();
  FaultRun r(c.source());
  EXPECT_EQ(r.run(), kExitCompiled);
  ExpectNothingLeftOver(r.platform);
  // The lists may hold what the source names, within their limits, but no more.
  EXPECT_LE(r.platform.peakAllocatedBytes, emptyPeak + 64 * 1024);
  if (c.result == Result::kEmptyDriver) {
    EXPECT_EQ(r.platform.console, "");
    ASSERT_TRUE(r.hasDriver());
    // The prefix, the header record without models, and the table entries 4 and 14.
    EXPECT_EQ(r.driver(), MemoryPlatform::Bytes(
                              {14, 0, 4, 0, 'W', 'D', 'R', '0', '5', 0, 0, 0, 0, 0, 4, 0, 14, 0}));
    EXPECT_EQ(r.platform.peakAllocatedBytes, emptyPeak);
    return;
  }
  EXPECT_FALSE(r.hasDriver());
  std::vector<std::string> lines = r.lines();
  EXPECT_FALSE(lines.empty());
  if (c.errorLines != 0) {
    EXPECT_EQ(lines.size(), c.errorLines);
  }
  for (const std::string& line : lines) {
    ASSERT_EQ(line.rfind("Error PRN.WD ", 0), 0u) << line;
    if (!c.message.empty()) {
      ASSERT_GE(line.size(), c.message.size());
      ASSERT_EQ(line.substr(line.size() - c.message.size()), c.message);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, DegenerateSource, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A real source with a large tail: the heap is the same for 1 MiB and for 16 MiB.
TEST(DegenerateSource, HeapDoesNotGrowWithTheSource) {
  const std::string head =
      "COMMANDS\r\nRESET <27>E\r\nEND_COMMANDS\r\n"
      "WIDTHS W\r\n65:10\r\nEND_WIDTHS\r\n"
      "TYPEFACE A\r\nNAME A\r\nTYPE COURIER\r\nPROPORTIONAL\r\n"
      "FONT\r\nHEIGHT 120\r\nWIDTH W\r\nCOMMAND <27>A\r\nEND_FONT\r\nEND_TYPEFACE\r\n"
      "MODEL\r\nNAME M\r\nMIN_X 1\r\nMIN_Y 1\r\nTYPEFACE A\r\nEND_MODEL\r\n";
  const std::string tail = "! a comment line, then a line of blanks\r\n          \r\n";
  int64_t peak[2] = {0, 0};
  const size_t sizes[2] = {kMiB, 16 * kMiB};
  for (int i = 0; i < 2; ++i) {
    MemoryPlatform::Bytes source(head.begin(), head.end());
    MemoryPlatform::Bytes rest = Repeated(tail, sizes[i]);
    source.insert(source.end(), rest.begin(), rest.end());
    FaultRun r(std::move(source));
    EXPECT_EQ(r.run(), kExitCompiled);
    EXPECT_EQ(r.platform.console, "");
    EXPECT_TRUE(r.hasDriver());
    ExpectNothingLeftOver(r.platform);
    peak[i] = r.platform.peakAllocatedBytes;
  }
  EXPECT_EQ(peak[0], peak[1]);
}

}  // namespace
}  // namespace wdc::faults
