// Line reading: line ends, Ctrl-Z, overlong lines, the end of the source and read failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/reader_fixture.h"

namespace wdc::test {
namespace {

constexpr int kEnd = -36;
constexpr int kTooLong = -43;

// One read: its status, and for a delivered line its text up to the first zero byte.
struct Read {
  int status;
  std::string text;
};

struct LinesCase {
  const char* name;
  std::string source;
  std::vector<Read> reads;  // the last one is the end of the source
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

std::string Repeat(char c, size_t n) { return std::string(n, c); }

const std::vector<LinesCase>& LinesCases() {
  static const std::vector<LinesCase> cases = {
      {"CrLfLines", "A\r\nB\r\n", {{1, "A"}, {1, "B"}, {kEnd, ""}}},
      {"EmptyFile", "", {{kEnd, ""}}},
      {"LastLineWithoutLineEndIsLost", "X\r\nEND_MODEL", {{1, "X"}, {kEnd, ""}}},
      {"CtrlZAfterTextEndsTheLastLine",
       "X\r\nEND_MODEL\x1A",
       {{1, "X"}, {9, "END_MODEL"}, {kEnd, ""}}},
      {"CtrlZAfterTextEndsALine",
       "AB\x1A"
       "CD\r\n",
       {{2, "AB"}, {2, "CD"}, {kEnd, ""}}},
      {"CtrlZFirstInALineIsAChar",
       "\x1A"
       "A\r\n\x1A\r\n",
       {{2,
         "\x1A"
         "A"},
        {1, "\x1A"},
        {kEnd, ""}}},
      {"CtrlZAsLastByteOfTheFile", "A\r\n\x1A", {{1, "A"}, {kEnd, ""}}},
      {"LfCrIsOneLineEnd", "A\n\rB\n", {{1, "A"}, {1, "B"}, {kEnd, ""}}},
      {"CrCrIsTwoLineEnds", "A\r\rB\r", {{1, "A"}, {0, ""}, {1, "B"}, {kEnd, ""}}},
      {"LfLfIsTwoLineEnds", "A\n\nB\n", {{1, "A"}, {0, ""}, {1, "B"}, {kEnd, ""}}},
      {"CrLfCrLfIsTwoLineEnds", "A\r\n\r\nB\r\n", {{1, "A"}, {0, ""}, {1, "B"}, {kEnd, ""}}},
      {"ZeroByteIsStoredAndEndsTheText", std::string("A\0B\r\n", 5), {{3, "A"}, {kEnd, ""}}},
      {"LineOf256IsWhole",
       Repeat('x', 256) + "\r\nB\r\n",
       {{256, Repeat('x', 256)}, {1, "B"}, {kEnd, ""}}},
      {"LineOf257IsTooLong",
       Repeat('x', 257) + "\r\nB\r\n",
       {{kTooLong, Repeat('x', 256)}, {1, "B"}, {kEnd, ""}}},
      {"LineOf300IsTooLong",
       Repeat('y', 300) + "\nB\n",
       {{kTooLong, Repeat('y', 256)}, {1, "B"}, {kEnd, ""}}},
      {"CtrlZEndsTheRestOfAnOverlongLine",
       Repeat('z', 260) + "\x1A"
                          "B\r\n",
       {{kTooLong, Repeat('z', 256)}, {1, "B"}, {kEnd, ""}}},
      // Read 1024 bytes at a time, the fourth line's CR is byte 1023, its LF byte 1024: one
      // line end across two fills.
      {"CrLfSplitBetweenTwoBlocks",
       Repeat('a', 254) + "\r\n" + Repeat('b', 254) + "\r\n" + Repeat('c', 254) + "\r\n" +
           Repeat('d', 255) + "\r\nE\r\n",
       {{254, Repeat('a', 254)},
        {254, Repeat('b', 254)},
        {254, Repeat('c', 254)},
        {255, Repeat('d', 255)},
        {1, "E"},
        {kEnd, ""}}},
      {"LfCrSplitBetweenTwoBlocks",
       Repeat('a', 254) + "\n\r" + Repeat('b', 254) + "\n\r" + Repeat('c', 254) + "\n\r" +
           Repeat('d', 255) + "\n\rE\n\r",
       {{254, Repeat('a', 254)},
        {254, Repeat('b', 254)},
        {254, Repeat('c', 254)},
        {255, Repeat('d', 255)},
        {1, "E"},
        {kEnd, ""}}},
      {"CrCrSplitBetweenTwoBlocks",
       Repeat('a', 254) + "\r\n" + Repeat('b', 254) + "\r\n" + Repeat('c', 254) + "\r\n" +
           Repeat('d', 255) + "\r\rE\r",
       {{254, Repeat('a', 254)},
        {254, Repeat('b', 254)},
        {254, Repeat('c', 254)},
        {255, Repeat('d', 255)},
        {0, ""},
        {1, "E"},
        {kEnd, ""}}},
      {"LongFileOfShortLines",
       [] {
         std::string s;
         for (int i = 0; i < 700; ++i) s += std::to_string(i % 10) + "\r\n";
         return s;
       }(),
       [] {
         std::vector<Read> r;
         for (int i = 0; i < 700; ++i) r.push_back({1, std::to_string(i % 10)});
         r.push_back({kEnd, ""});
         return r;
       }()},
  };
  return cases;
}

// Reads the whole source and checks every read, its line number and, for a delivered line,
// that its stored bytes are followed by a zero: a line read in place ends where its line
// end was, a copied one where the previous copy's bytes were cleared.
void ExpectReads(ReaderFixture& f, const std::vector<Read>& reads) {
  for (size_t i = 0; i < reads.size(); ++i) {
    SCOPED_TRACE("read " + std::to_string(i + 1));
    int status = f.reader.nextLine();
    ASSERT_EQ(status, reads[i].status);
    EXPECT_EQ(f.reader.lineNumber(), static_cast<int64_t>(i + 1));
    const char* line = f.reader.line();
    EXPECT_EQ(f.reader.cursor(), line);
    // At the end there is no line; what an unfinished last line left in the buffer is moot.
    if (status == kEnd) continue;
    EXPECT_EQ(std::string(line), reads[i].text);
    size_t stored = status == kTooLong ? SourceReader::kLineLength : static_cast<size_t>(status);
    EXPECT_EQ(line[stored], 0) << "stale byte at " << stored;
  }
}

class LinesTest : public ::testing::TestWithParam<std::tuple<LinesCase, size_t>> {};

TEST_P(LinesTest, DeliversEveryLineThenTheEnd) {
  const auto& [c, chunk] = GetParam();
  ReaderFixture f;
  f.platform.readChunk = chunk;
  ASSERT_TRUE(f.openSource(c.source));
  ExpectReads(f, c.reads);
  // The end repeats and still counts lines.
  EXPECT_EQ(f.reader.nextLine(), kEnd);
  EXPECT_EQ(f.reader.lineNumber(), static_cast<int64_t>(c.reads.size() + 1));
  EXPECT_EQ(f.output(), "");
  EXPECT_FALSE(f.diagnostics.errorFlag());
}

INSTANTIATE_TEST_SUITE_P(Sources, LinesTest,
                         ::testing::Combine(::testing::ValuesIn(LinesCases()),
                                            ::testing::Values(0, 1, 7, 1024)),
                         [](const auto& param_info) {
                           return std::string(std::get<0>(param_info.param).name) + "_chunk" +
                                  std::to_string(std::get<1>(param_info.param));
                         });

TEST(SourceReaderTest, OpeningAgainStartsAtTheFirstByteWithLineNumberZero) {
  ReaderFixture f;
  ASSERT_TRUE(f.openSource("A\r\nB\r\nC\r\n"));
  EXPECT_EQ(f.reader.nextLine(), 1);
  EXPECT_EQ(f.reader.nextLine(), 1);
  f.reader.close();
  ASSERT_EQ(f.reader.open(kSourceName), 0);
  EXPECT_EQ(f.reader.lineNumber(), 0);
  ExpectReads(f, {{1, "A"}, {1, "B"}, {1, "C"}, {kEnd, ""}});
}

// A second pass sees the same line offsets as the first, however many blocks the first read.
TEST(SourceReaderTest, RewindingStartsTheLineOffsetsAgain) {
  std::string source;
  for (int i = 0; i < 3 * static_cast<int>(SourceReader::kBlockSize); ++i) source += "AB\r\n";
  ReaderFixture f;
  ASSERT_TRUE(f.openSource(source));
  std::vector<uint64_t> first;
  while (f.reader.nextLine() != kEnd) first.push_back(f.reader.spans().lineStart);
  ASSERT_EQ(f.reader.rewind(), 0);
  for (uint64_t start : first) {
    ASSERT_EQ(f.reader.nextLine(), 2);
    ASSERT_EQ(f.reader.spans().lineStart, start);
  }
  EXPECT_EQ(first.back(), source.size() - 4);
}

TEST(SourceReaderTest, OpeningAMissingFileFails) {
  ReaderFixture f;
  EXPECT_NE(f.reader.open("NONE.WD"), 0);
  f.platform.files[kSourceName] = {'A', '\r', '\n'};
  f.platform.failOpenForReadingNumber = 2;
  EXPECT_NE(f.reader.open(kSourceName), 0);
  EXPECT_EQ(f.output(), "");
}

TEST(SourceReaderTest, LineNumberCountsPastSixteenBits) {
  std::string source;
  for (int i = 0; i < 70000; ++i) source += "\r\n";
  ReaderFixture f;
  ASSERT_TRUE(f.openSource(source));
  for (int i = 0; i < 70000; ++i) ASSERT_EQ(f.reader.nextLine(), 0);
  EXPECT_EQ(f.reader.nextLine(), kEnd);
  EXPECT_EQ(f.reader.lineNumber(), 70001);
}

// The n-th read fails after `after` bytes; the failure is reported once, with the line
// number of the read that met it, and the rest of that opening reads as the end.
struct FailureCase {
  const char* name;
  int64_t after;
  std::vector<Read> reads;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ReadFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReadFailureTest, IsReportedOnceAndEndsTheSource) {
  const FailureCase& c = GetParam();
  ReaderFixture f;
  f.platform.failReadOnOpenNumber = 1;
  f.platform.failReadAfterBytes = c.after;
  ASSERT_TRUE(f.openSource("AB\r\nCD\r\nEF\r\n"));
  ExpectReads(f, c.reads);
  EXPECT_EQ(f.reader.nextLine(), kEnd);
  EXPECT_EQ(f.reader.nextLine(), kEnd);
  EXPECT_TRUE(f.diagnostics.errorFlag());
  EXPECT_EQ(f.output(),
            "Error T.WD " + std::to_string(c.reads.size()) + ": Cannot read input file\r\n");

  // The next opening reads the file again.
  f.reader.close();
  ASSERT_EQ(f.reader.open(kSourceName), 0);
  ExpectReads(f, {{2, "AB"}, {2, "CD"}, {2, "EF"}, {kEnd, ""}});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ReadFailureTest,
    ::testing::Values(FailureCase{"AtTheStart", 0, {{kEnd, ""}}},
                      FailureCase{"WithinALine", 5, {{2, "AB"}, {kEnd, ""}}},
                      FailureCase{"BetweenLines", 8, {{2, "AB"}, {2, "CD"}, {kEnd, ""}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace wdc::test
