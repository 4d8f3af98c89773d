// The layout never changes what a source compiles to, keeps every line in its place, and
// formatting its own output changes nothing.
#include "format/format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lint/test_sources.h"

namespace wdc::format {
namespace {

using test::NamedSource;

// The line ends of a text, in order: the layout keeps them byte for byte.
std::string LineEnds(const std::string& text) {
  std::string ends;
  for (char c : text) {
    if (c == '\r' || c == '\n') ends += c;
  }
  return ends;
}

void ExpectMeaningKept(const std::vector<NamedSource>& sources) {
  for (const NamedSource& s : sources) {
    std::string formatted = FormatSource(s.bytes);
    EXPECT_EQ(FormatSource(formatted), formatted) << s.name << ": a second run changes it";
    EXPECT_EQ(LineEnds(formatted), LineEnds(s.bytes)) << s.name;
    test::Compiled before = test::CompileSource(s.bytes);
    test::Compiled after = test::CompileSource(formatted);
    EXPECT_EQ(after.console, before.console) << s.name << "\n" << formatted;
    EXPECT_EQ(after.driver, before.driver) << s.name << "\n" << formatted;
  }
}

TEST(FormatKeepsMeaning, Examples) {
  std::vector<NamedSource> sources = test::ExampleSources();
  ASSERT_GE(sources.size(), 3u);
  ExpectMeaningKept(sources);
}

TEST(FormatKeepsMeaning, EndToEndSources) {
  std::vector<NamedSource> sources = test::EndToEndSources(false);
  ASSERT_GT(sources.size(), 50u);
  ExpectMeaningKept(sources);
}

TEST(FormatKeepsMeaning, GeneratedSources) { ExpectMeaningKept(test::GeneratedSources(1, 1000)); }

TEST(FormatKeepsMeaning, MutatedSources) { ExpectMeaningKept(test::MutatedSources(3000)); }

TEST(Format, CanonicalLayout) {
  const std::string source =
      "! A driver\r\n"
      "\r\n"
      "commands   ! the printer's commands\r\n"
      "RESET \"<27>E\"\r\n"
      "\t  UNDERLINE_ON    \"<27>&d0D\"\r\n"
      "END_COMMANDS\r\n"
      "TYPEFACE   A\r\n"
      "NAME \"Pica 10\"\r\n"
      "FONT\r\n"
      "HEIGHT 240\r\n"
      "COMMAND  \"<27>(s10H\"   ! ten to the inch\r\n"
      "FONT\r\n"
      "HEIGHT_DELTA 20\r\n"
      "END_FONT\r\n"
      "END_TYPEFACE\r\n"
      "WIDTHS W\r\n"
      "32:28     33:28\t34:30\r\n"
      "END_WIDTHS\r\n";
  const std::string expected =
      "! A driver\r\n"
      "\r\n"
      "commands                                    ! the printer's commands\r\n"
      "    RESET           \"<27>E\"\r\n"
      "    UNDERLINE_ON    \"<27>&d0D\"\r\n"
      "END_COMMANDS\r\n"
      "TYPEFACE A\r\n"
      "    NAME    \"Pica 10\"\r\n"
      "    FONT\r\n"
      "        HEIGHT      240\r\n"
      "        COMMAND     \"<27>(s10H\"             ! ten to the inch\r\n"
      "    FONT\r\n"
      "        HEIGHT_DELTA    20\r\n"
      "    END_FONT\r\n"
      "END_TYPEFACE\r\n"
      "WIDTHS W\r\n"
      "    32:28 33:28 34:30\r\n"
      "END_WIDTHS\r\n";
  EXPECT_EQ(FormatSource(source), expected);
}

// A line of pairs is kept when it is in the layout, and one blank or column off it is laid
// out: the lines that are kept are told apart from the others by a scan of their own.
TEST(Format, LinesOfPairsNearTheLayout) {
  struct Case {
    const char* label;
    std::string line;      // inside a TRANSLATES block
    std::string expected;  // as formatted
  };
  const std::string code = "    65:1 66:2";
  const std::string toColumn(44 - code.size(), ' ');
  const std::string longCode = "    " + std::string(50, '7') + ":1";
  std::string longer = "   ";
  while (longer.size() < 260) longer += " 65:1";
  const Case cases[] = {
      {"in the layout", code, code},
      {"two blanks between pairs", "    65:1  66:2", code},
      {"a blank after the last pair", code + " ", code},
      {"a tab between pairs", "    65:1\t66:2", code},
      {"a no-break space between pairs",
       "    65:1\xFF"
       "66:2",
       code},
      {"indented one too far", " " + code, code},
      {"indented one too little", code.substr(1), code},
      {"two blanks past the first 16 bytes", "    65:1 66:2 67:3 68:4  69:5",
       "    65:1 66:2 67:3 68:4 69:5"},
      {"a quoted value keeps its blanks", "    65:\"a  b\" 66:2", "    65:\"a  b\" 66:2"},
      {"a mark inside quotes is no comment", "    65:\"a !b\"  66:2", "    65:\"a !b\" 66:2"},
      {"a comment in its column", code + toColumn + "! c", code + toColumn + "! c"},
      {"a comment a column short", code + toColumn.substr(1) + "! c", code + toColumn + "! c"},
      {"a comment a column past", code + toColumn + " ! c", code + toColumn + "! c"},
      {"a comment with a blank after it", code + toColumn + "! c ", code + toColumn + "! c"},
      {"a comment after long pairs", longCode + " ! c", longCode + " ! c"},
      {"two blanks before it after long pairs", longCode + "  ! c", longCode + " ! c"},
      {"a comment alone", "    ! a  note", "    ! a  note"},
      {"a comment alone, indented too far", "      ! a note", "    ! a note"},
      {"a blank line", "   ", ""},
      {"past what the reader keeps, in the layout", longer, longer},
      {"past what the reader keeps, two blanks apart", longer + "  66:2", longer + "  66:2"},
  };
  for (const Case& c : cases) {
    std::string source = "TRANSLATES T\n" + c.line + "\nEND_TRANSLATES\n";
    EXPECT_EQ(FormatSource(source), "TRANSLATES T\n" + c.expected + "\nEND_TRANSLATES\n")
        << c.label;
  }
}

// A line already in the layout is told apart by a quick scan and kept; one blank more before
// it sends it through the full layout. Lines of bytes that the scan must not take for plain
// ones (tabs, runs of blanks, comment marks, quotes, backslashes, zero bytes, Ctrl-Z, 0xFF)
// come out the same either way, at the top level and in blocks, with LF and with CR LF, the
// source ending with a line end or without, some long enough to reach past what the reader
// keeps.
TEST(Format, QuickScanAgreesWithTheFullLayout) {
  const std::string bytes[] = {" ",    " ",    " ", "\t", "!",    "\"", "\\",  std::string(1, '\0'),
                               "\x1A", "\xFF", "A", "7:", "65:1", "9",  "x y", "<27>"};
  struct Block {
    const char* open;
    const char* close;
  };
  const Block blocks[] = {{"", "! end"},
                          {"WIDTHS W", "END_WIDTHS"},
                          {"TRANSLATES T", "END_TRANSLATES"},
                          {"COMMANDS", "END_COMMANDS"}};
  std::mt19937 random(7);
  size_t differing = 0;
  for (int n = 0; n < 20000; ++n) {
    const Block& block = blocks[random() % std::size(blocks)];
    const std::string end = random() % 2 == 0 ? "\n" : "\r\n";
    const std::string last = random() % 2 == 0 ? end : "";
    // Mostly short lines; some near the longest the reader keeps whole, both ways.
    const size_t length = random() % 8 == 0 ? 236 + random() % 8 : random() % 24;
    std::string line;
    while (line.size() < length) line += bytes[random() % std::size(bytes)];
    line.resize(length);
    const size_t first = line.find_first_not_of(" \t\xFF");
    if (first != std::string::npos && line[first] == '\x1A') continue;  // a character only there
    // The indentation the full layout gives it.
    const std::string indent = *block.open == 0 ? "" : "    ";
    const std::string open = *block.open == 0 ? "" : block.open + end;
    const std::string at = FormatSource(open + indent + line + end + block.close + last);
    const std::string off = FormatSource(open + indent + " " + line + end + block.close + last);
    if (at != off && ++differing <= 5) {
      ADD_FAILURE() << "line: \"" << line << "\"\nin the layout:\n"
                    << at << "\none blank off:\n"
                    << off;
    }
  }
  EXPECT_EQ(differing, 0u);
}

// Lines whose blanks carry meaning, or that would grow past what the reader keeps, stay as
// they are but for their indentation.
TEST(Format, KeepsWhatItCannotMove) {
  struct Case {
    const char* label;
    std::string line;      // inside a COMMANDS block
    std::string expected;  // as formatted
  };
  std::string longPairs(254, '7');
  const Case cases[] = {
      {"open quote", "RESET  \"<27>E   x", "    RESET  \"<27>E   x"},
      {"backslash", "RESET   \"a\\\"  b\"", "    RESET   \"a\\\"  b\""},
      {"too long once indented", longPairs, longPairs},
      {"last line without line end", "", ""},
  };
  for (const Case& c : cases) {
    std::string source = "COMMANDS\n" + c.line + "\nEND_COMMANDS\n";
    EXPECT_EQ(FormatSource(source), "COMMANDS\n" + c.expected + "\nEND_COMMANDS\n") << c.label;
  }
  EXPECT_EQ(FormatSource("COMMANDS\n  RESET   \"x\""), "COMMANDS\n  RESET   \"x\"");
}

// Lines stand where the compiler reads them, errors and all: a block runs to where the
// compiler ends it, and only the lines it delivers, split as it splits them, set a column.
TEST(Format, FollowsTheCompilersReading) {
  struct Case {
    const char* label;
    std::string source;
    std::string expected;
  };
  const std::string longWord(33, 'A');
  const Case cases[] = {
      {"END_TYPEFACE inside a FONT block is one of its statements",
       "TYPEFACE T\nNAME T\nFONT\nHEIGHT 1\nEND_TYPEFACE\nCOMMANDS\nEND_FONT\nEND_TYPEFACE\n",
       "TYPEFACE T\n    NAME    T\n    FONT\n        HEIGHT  1\n        END_TYPEFACE\n"
       "        COMMANDS\n    END_FONT\nEND_TYPEFACE\n"},
      {"a pair without colon ends the table",
       "WIDTHS W\n32:28 33\n34:30\nEND_WIDTHS\nTRANSLATES T\n65:1 66\n67:2\nEND_TRANSLATES\n",
       "WIDTHS W\n    32:28 33\n34:30\nEND_WIDTHS\nTRANSLATES T\n    65:1 "
       "66\n67:2\nEND_TRANSLATES\n"},
      {"a Ctrl-Z within a line ends the line the compiler reads",
       "X\x1A"
       "COMMANDS\nRESET  \"a\"\nEND_COMMANDS\n",
       "X\x1A"
       "COMMANDS\n    RESET   \"a\"\nEND_COMMANDS\n"},
      {"the last line without line end sets no column", "COMMANDS\nRESET \"a\"\nUNDERLINE_ON \"b\"",
       "COMMANDS\n    RESET   \"a\"\nUNDERLINE_ON \"b\""},
      {"a first word longer than a keyword is not aligned",
       "COMMANDS\nRESET \"a\"\n" + longWord + "   x\nEND_COMMANDS\n",
       "COMMANDS\n    RESET   \"a\"\n    " + longWord + " x\nEND_COMMANDS\n"},
      {"a typeface's lines around its FONT blocks share one column",
       "TYPEFACE T\nNAME N\nFONT\nHEIGHT 1\nEND_FONT\nTRANSLATE X\nEND_TYPEFACE\n",
       "TYPEFACE T\n    NAME        N\n    FONT\n        HEIGHT  1\n    END_FONT\n"
       "    TRANSLATE   X\nEND_TYPEFACE\n"},
  };
  for (const Case& c : cases) {
    std::string formatted = FormatSource(c.source);
    EXPECT_EQ(formatted, c.expected) << c.label;
    ExpectMeaningKept({{c.label, c.source}});
  }
}

}  // namespace
}  // namespace wdc::format
