// Numbers, byte values, byte escapes and the numeric argument readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "source/values.h"
#include "support/reader_fixture.h"
#include "support/report_fixture.h"

namespace wdc::test {
namespace {

// Runs the number parsers, the escape decoder and the numeric argument readers over tables of
// texts with their expected results. The parsers that store through a pointer get a field preset
// to a marker, so a failing call must return its status and also leave the field alone. Status -1
// stands for no number where one must start and -6 for a number out of range, while parseByteValue
// returns the value itself in the same int. The escape and argument tests build a fresh fixture
// for each case, so no error flag or output carries over.
constexpr uint16_t kUntouched = 0xBEEF;

struct UnsignedCase {
  const char* text;
  int base;
  int status;
  uint16_t value;  // kUntouched when nothing may be stored
};

// At least one digit must stand at the first character, and reading stops at the first character
// that is no digit of the base: "12X" gives 12, and "0x1B" in base 16 gives 0 because it stops at
// the x. Leading zeros do not count towards overflow, however many there are.
TEST(ParseUnsignedTest, ReadsDigitsOfTheBaseFromTheFirstCharacter) {
  const std::vector<UnsignedCase> cases = {
      {"0", 10, 0, 0},
      {"65535", 10, 0, 65535},
      {"65536", 10, -6, kUntouched},
      {"655350", 10, -6, kUntouched},
      {"99999", 10, -6, kUntouched},
      {"000000000012", 10, 0, 12},
      {"0000000000000000000065535", 10, 0, 65535},
      {"12X", 10, 0, 12},
      {"12 34", 10, 0, 12},
      {"A", 10, -1, kUntouched},
      {"", 10, -1, kUntouched},
      {" 12", 10, -1, kUntouched},
      {"-5", 10, -1, kUntouched},
      {"+5", 10, -1, kUntouched},
      {"FFFF", 16, 0, 0xFFFF},
      {"fff", 16, 0, 0x0FFF},
      {"10000", 16, -6, kUntouched},
      {"FFFFF", 16, -6, kUntouched},
      {"0000FFFF", 16, 0, 0xFFFF},
      {"0x1B", 16, 0, 0},
      {"1g", 16, 0, 1},
      {"G", 16, -1, kUntouched},
      {"aBcD", 16, 0, 0xABCD},
      // Code page 850 letters that fold to A, C, E or F are hexadecimal digits too.
      {"\x82", 16, 0, 0xE},
      {"\x90\x9F", 16, 0, 0xEF},
      {"\x85\x87", 16, 0, 0xAC},
      {"\xA6", 16, 0, 0xA},
      {"\x82", 10, -1, kUntouched},
      {"\xB5", 16, -1, kUntouched},
  };
  for (const UnsignedCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " base " + std::to_string(c.base));
    // The marker is no expected result of a successful row, so a stray store on failure shows.
    uint16_t value = kUntouched;
    EXPECT_EQ(parseUnsigned(c.text, c.base, &value), c.status);
    EXPECT_EQ(value, c.value);
  }
}

struct SignedCase {
  const char* text;
  int status;
  int16_t value;
};

// The range is lopsided: -32768 is accepted but 32768 is not, so the limit depends on the sign. A
// digit must follow the sign directly, which rules out "- 5" and "+-5".
TEST(ParseSignedTest, TakesOneSignAndKeepsTheSixteenBitRange) {
  constexpr int16_t kKeep = 0x1234;
  const std::vector<SignedCase> cases = {
      {"32767", 0, 32767},  {"32768", -6, kKeep}, {"-32768", 0, -32768}, {"-32769", -6, kKeep},
      {"65536", -6, kKeep}, {"+5", 0, 5},         {"-5", 0, -5},         {"-0", 0, 0},
      {"5x", 0, 5},         {"-", -1, kKeep},     {"+", -1, kKeep},      {"", -1, kKeep},
      {"--5", -1, kKeep},   {"+-5", -1, kKeep},   {" 5", -1, kKeep},     {"- 5", -1, kKeep},
  };
  for (const SignedCase& c : cases) {
    SCOPED_TRACE(c.text);
    int16_t value = kKeep;
    EXPECT_EQ(parseSigned(c.text, &value), c.status);
    EXPECT_EQ(value, c.value);
  }
}

// The upper limit is 255 but the lower one is -32768. A result of -1 is ambiguous: "-1" gives it
// as a value and "x" as a status, so callers cannot tell the two apart.
TEST(ParseByteValueTest, ReturnsTheValueOrAStatus) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"-5", -5},    {"+7", 7},          {"255", 255},   {"256", -6},   {"0", 0},
      {"", -1},      {"-", -1},          {"x", -1},      {"27 x", 27},  {"-1", -1},
      {"+255", 255}, {"-32768", -32768}, {"-32769", -6}, {"32767", -6}, {"65536", -6},
  };
  for (const auto& [text, result] : cases) {
    EXPECT_EQ(parseByteValue(text), result) << text;
  }
}

struct EscapeCase {
  std::string text;
  std::string bytes;  // the decoded string
};

// The number ends at its first non-digit and the rest up to the ">" is dropped, so <0x1B> gives a
// zero byte. Contents out of range, as in <300>, give status -6, whose low byte is 0xFA; empty
// contents give -1, so 0xFF.
TEST(DecodeEscapesTest, ReplacesEachEscapeByOneByte) {
  const std::vector<EscapeCase> cases = {
      {"<27>E",
       "\x1B"
       "E"},
      {"<0>", std::string("\0", 1)},
      {"<27><13>", "\x1B\x0D"},
      {"A>B", "A>B"},
      {"<+27>", "\x1B"},
      {"<27 x>", "\x1B"},
      {"<027>", "\x1B"},
      {"<0x1B>", std::string("\0", 1)},
      {"x<65>y<0>z", std::string("xAy\0z", 5)},
      {"<255>", "\xFF"},
      // Contents that are no byte value give the low byte of the reader's status.
      {"<300>", "\xFA"},
      {"<>", "\xFF"},
      {"<-1>", "\xFF"},
      {"<<27>", "\xFF"},
      {"", ""},
      {"plain text", "plain text"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.text);
    ReaderFixture f;
    // Decoding works in place, so it needs a writable copy with its terminator. The result never
    // outgrows the text: x<65>y<0>z shrinks from 10 characters to 5 bytes.
    std::vector<char> buffer(c.text.begin(), c.text.end());
    buffer.push_back('\0');
    int length = decodeEscapes(buffer.data(), f.diagnostics);
    // Stops the test on a wrong length, because the next checks use it as a size and an index. The
    // length is also the only way to find the end, as the result may hold zero bytes.
    ASSERT_EQ(length, static_cast<int>(c.bytes.size()));
    EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(length)), c.bytes);
    EXPECT_EQ(buffer[static_cast<size_t>(length)], '\0');
    EXPECT_EQ(f.output(), "");
    EXPECT_FALSE(f.diagnostics.errorFlag());
  }
}

// The result is 0 even when an earlier escape was complete, as in "<27>x<1". Since an empty text
// also gives 0, the error flag is what marks the failure.
TEST(DecodeEscapesTest, MissingGreaterThanIsReportedOnceAndGivesZero) {
  for (const char* text : {"ab<27", "<27>x<1", "<"}) {
    SCOPED_TRACE(text);
    ReportFixture f;
    f.position.line = 7;
    std::string buffer = text;
    EXPECT_EQ(decodeEscapes(buffer.data(), f.diagnostics), 0);
    EXPECT_EQ(f.output(), "Error T.WD 7: Missing > terminator\r\n");
    EXPECT_TRUE(f.diagnostics.errorFlag());
  }
}

// The numeric argument readers over the argument of a split line.
enum class Reader { kDecimal, kHex, kWidth };

struct ArgumentCase {
  Reader reader;
  const char* line;
  int status;
  uint16_t field;
};

// Here a number out of range gives -1, not the -6 of the parsers. The width reader keeps the low
// byte of the number and stores it in the high byte of the field: 300 is 0x012C, so the field
// becomes 0x2C00.
TEST(ArgumentReaderTest, ReadsTheArgumentIntoTheField) {
  const std::vector<ArgumentCase> cases = {
      {Reader::kDecimal, "X 65535", 0, 65535},       {Reader::kDecimal, "X 000000000012", 0, 12},
      {Reader::kDecimal, "X 65536", -1, kUntouched}, {Reader::kDecimal, "X -5", -1, kUntouched},
      {Reader::kDecimal, "X +5", -1, kUntouched},    {Reader::kDecimal, "X", -1, kUntouched},
      {Reader::kDecimal, "X \"42\"", 0, 42},         {Reader::kHex, "X fff", 0, 0x0FFF},
      {Reader::kHex, "X FFFF", 0, 0xFFFF},           {Reader::kHex, "X 10000", -1, kUntouched},
      {Reader::kHex, "X \"ff\"", 0, 0x00FF},         {Reader::kHex, "X z", -1, kUntouched},
      {Reader::kWidth, "X 12", 0, 0x0C00},           {Reader::kWidth, "X 300", 0, 0x2C00},
      {Reader::kWidth, "X 65535", 0, 0xFF00},        {Reader::kWidth, "X 0", 0, 0x0000},
      {Reader::kWidth, "X 65536", -1, kUntouched},   {Reader::kWidth, "X -1", -1, kUntouched},
  };
  const char* const words[] = {"!", "END", ""};
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.line);
    ReaderFixture f;
    f.readLine(c.line);
    // Must come before the readers, which work on the argument it sets. "X" is not in the table,
    // but the argument is split off all the same, so the returned index is not needed.
    f.reader.splitStatement(KeywordTable{words});
    uint16_t field = kUntouched;
    int status = c.reader == Reader::kDecimal ? f.reader.readDecimalArgument(&field)
                 : c.reader == Reader::kHex   ? f.reader.readHexArgument(&field)
                                              : f.reader.readWidthArgument(&field);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(field, c.field);
    // The readers print nothing on failure; the status is the only sign of it.
    EXPECT_EQ(f.output(), "");
  }
}

}  // namespace
}  // namespace wdc::test
