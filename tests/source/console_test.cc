// Console lines and formats, and the error lines of the diagnostics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/messages.h"
#include "support/reader_fixture.h"
#include "support/report_fixture.h"

namespace wdc::test {
namespace {

TEST(ConsoleTest, EveryLineEndsWithCrLf) {
  ReaderFixture f;
  f.console.printLine("first");
  // An empty text still makes a line.
  f.console.printLine("");
  f.console.printFormatted(msg::kHelpTitle, {msg::kVersion});
  EXPECT_EQ(f.output(), "first\r\n\r\nPrinter Driver Translater Version 1.03\r\n");
}

// `text` is the expected line without its line end, which the check adds.
struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  std::string text;
};

// Arguments are inserted as they are and not scanned for conversions again: "100%d" passed for a
// %s comes out as "100%d".
TEST(ConsoleTest, FormatsKnowOnlyPercentSAndPercentD) {
  const std::vector<FormatCase> cases = {
      {"%d|%d|%d|%d", {0, -5, 32767, -32768}, "0|-5|32767|-32768"},
      {"[%s]", {""}, "[]"},
      {"%s and %s", {"100%d", "%s%%"}, "100%d and %s%%"},
      {"Width of byte %d already specified", {65}, "Width of byte 65 already specified"},
      {"Illegal %s,%s", {"HEIGHT", "x"}, "Illegal HEIGHT,x"},
      {"no conversions: a,b;c", {}, "no conversions: a,b;c"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.format);
    ReaderFixture f;
    // The arguments are passed as a braced list, whose length is fixed when compiling, so each
    // count needs its own call. The default reads four arguments; a new case with three would run
    // past the end of its vector and needs a branch of its own.
    switch (c.args.size()) {
      case 0:
        f.console.printFormatted(c.format, {});
        break;
      case 1:
        f.console.printFormatted(c.format, {c.args[0]});
        break;
      case 2:
        f.console.printFormatted(c.format, {c.args[0], c.args[1]});
        break;
      default:
        f.console.printFormatted(c.format, {c.args[0], c.args[1], c.args[2], c.args[3]});
    }
    EXPECT_EQ(f.output(), c.text + "\r\n");
  }
}

// One line of 5002 bytes, then 2000 short ones with 20890 bytes in all. The short lines vary in
// length, so a buffer boundary can fall anywhere within a line.
TEST(ConsoleTest, OutputLargerThanItsBufferArrivesWholeAndInOrder) {
  ReaderFixture f;
  std::string expected;
  const std::string wide(5000, 'w');
  f.console.printLine(wide.c_str());
  expected += wide + "\r\n";
  for (int i = 0; i < 2000; ++i) {
    f.console.printFormatted("line %d", {i});
    expected += "line " + std::to_string(i) + "\r\n";
  }
  EXPECT_EQ(f.output(), expected);
}

TEST(DiagnosticsTest, PlainAndFormattedReportsShareOneLineFormat) {
  ReportFixture f;
  f.position.name = "TEST.WD";
  EXPECT_FALSE(f.diagnostics.errorFlag());
  f.position.line = 12;
  f.diagnostics.reportFormatted(msg::kIllegalCommand, {"XYZ"});
  EXPECT_TRUE(f.diagnostics.errorFlag());
  // The line number is taken when a report is made, so a change here affects only later messages.
  f.position.line = 3;
  f.diagnostics.report(msg::kMissingDelimiter);
  // A flag that is already set does not hold back further messages.
  f.diagnostics.report(msg::kMissingTerminator);
  EXPECT_EQ(f.output(),
            "Error TEST.WD 12: Illegal command XYZ\r\n"
            "Error TEST.WD 3: Missing delimiter\r\n"
            "Error TEST.WD 3: Missing > terminator\r\n");
  f.diagnostics.clearErrorFlag();
  EXPECT_FALSE(f.diagnostics.errorFlag());
}

TEST(DiagnosticsTest, PercentSignsFromTheSourceArePrintedUnchanged) {
  ReportFixture f;
  // The source name is data too: its "%D" must not be taken for a conversion.
  f.position.name = "A%D.WD";
  f.position.line = 4;
  f.diagnostics.reportFormatted(msg::kSymbolAlreadyDefined, {"%s%d"});
  f.diagnostics.report(test::TestMessage("100%s done %d"));
  EXPECT_EQ(f.output(),
            "Error A%D.WD 4: Symbol %s%d already defined\r\n"
            "Error A%D.WD 4: 100%s done %d\r\n");
}

TEST(DiagnosticsTest, LineNumbersArePrintedTruePastSixteenBits) {
  // Pairs on both sides of the signed and the unsigned 16-bit limit, and one value that needs more
  // than 32 bits.
  const std::vector<int64_t> numbers = {0, 1, 32767, 32768, 65535, 65536, 1000000000000};
  for (int64_t n : numbers) {
    ReportFixture f;
    f.position.line = n;
    f.diagnostics.report(test::TestMessage("m"));
    f.diagnostics.reportFormatted(test::TestMessage("f %s"), {"x"});
    EXPECT_EQ(f.output(), "Error T.WD " + std::to_string(n) + ": m\r\nError T.WD " +
                              std::to_string(n) + ": f x\r\n");
  }
}

TEST(DiagnosticsTest, ALongArgumentIsPrintedWhole) {
  // The text before the name takes 30 characters, so even the shortest line here is 280 long and
  // passes 256. The name must be neither cut nor split.
  for (size_t length : {250u, 255u, 256u, 1000u, 6000u}) {
    ReportFixture f;
    const std::string name(length, 'N');
    f.position.line = 2;
    f.diagnostics.reportFormatted(msg::kIllegalCommand, {name.c_str()});
    EXPECT_EQ(f.output(), "Error T.WD 2: Illegal command " + name + "\r\n") << length;
  }
}

TEST(DiagnosticsTest, ABlockLeftOpenIsReportedOnTheFailedRead) {
  ReaderFixture f;
  std::string source;
  for (int i = 0; i < 10; ++i) source += "LINE\r\n";
  ASSERT_TRUE(f.openSource(source));
  // -36 is the end of the source. The read that meets it counts as a line as well, so after ten
  // lines the message carries number 11.
  while (f.reader.nextLine() != -36) {
  }
  f.diagnostics.reportFormatted(msg::kMissingBlockEnd, {"END_MODEL"});
  EXPECT_EQ(f.output(), "Error T.WD 11: Missing END_MODEL\r\n");
}

}  // namespace
}  // namespace wdc::test
