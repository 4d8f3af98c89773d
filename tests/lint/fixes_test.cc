// The mends of the warnings: each removes its warning, makes the driver the source meant, and
// leaves nothing for a second run to mend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint/fixes.h"
#include "lint/lint.h"
#include "wdr/compile_in_memory.h"

namespace wdc::lint {
namespace {

// A sound driver around the COMMANDS lines and the typeface lines a row varies.
std::string Driver(const std::string& commands, const std::string& typeface = "",
                   const std::string& lineEnd = "\n") {
  std::string text = "COMMANDS\n    RESET   \"<27>E\"\n" + commands +
                     "END_COMMANDS\nTYPEFACE A\n    NAME    \"Pica\"\n    TYPE    PICA\n" +
                     typeface +
                     "    FONT\n        HEIGHT  240\n        WIDTH   12\n"
                     "        COMMAND \"<27>P\"\n    END_FONT\nEND_TYPEFACE\nMODEL\n"
                     "    NAME    \"Orrin\"\n    MIN_X   120\n    MIN_Y   216\n"
                     "    TYPEFACE A\nEND_MODEL\n";
  std::string out;
  for (char c : text) out += c == '\n' ? lineEnd : std::string(1, c);
  return out;
}

// Without its last line end.
std::string Cut(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A driver whose model lists the typefaces `list` (each of A and B is defined).
std::string ModelListing(const std::string& list) {
  std::string text = Driver("");
  size_t at = text.find("    TYPEFACE A\nEND_MODEL");
  text.replace(at, 14, "    TYPEFACE " + list);
  return text +
         "TYPEFACE B\n    NAME    \"Elite\"\n    TYPE    PICA\n    FONT\n        HEIGHT  240\n"
         "        WIDTH   10\n        COMMAND \"<27>E\"\n    END_FONT\nEND_TYPEFACE\n";
}

// The driver with its typeface named `name`.
std::string Named(const std::string& name) {
  std::string text = Driver("");
  text.replace(text.find("\"Pica\""), 6, "\"" + name + "\"");
  return text;
}

// A proportional typeface whose FONT block has the lines `scale` before its width table.
std::string Proportional(const std::string& scale) {
  std::string text = Driver("", "    PROPORTIONAL\n");
  size_t at = text.find("        WIDTH   12\n");
  text.replace(at, 19, scale + "        WIDTH   W\n");
  return text + "WIDTHS W\n    9:6 15:6 32:6 65:12\nEND_WIDTHS\n";
}

struct Row {
  const char* label;
  const char* warning;  // the warning the source draws, and its mend removes
  std::string source;
  std::string meant;  // written by hand: the source as its author meant it
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.label; }

// One row per mend; a new mend adds its rows here.
std::vector<Row> Rows() {
  return {
      {"serif_no", "ignored-argument", Driver("", "    SERIF no\n"), Driver("", "    SERIF\n")},
      {"quoted_argument_ignored", "ignored-argument", Driver("", "    SERIF   \"yes\"  ! why\n"),
       Driver("", "    SERIF\n")},
      {"unquoted_command", "unquoted-folded", Driver("    BOLD_ON <27>(s3b\n"),
       Driver("    BOLD_ON \"<27>(s3b\"\n")},
      {"unquoted_with_backslash", "unquoted-folded", Driver("    BOLD_ON <27>(s\\b\n"),
       Driver("    BOLD_ON \"<27>(s<92>b\"\n")},
      {"unquoted_with_quote_and_comment", "unquoted-folded",
       Driver("    BOLD_ON <27>(s\"3b  ! bold\n"), Driver("    BOLD_ON \"<27>(s<34>3b\"\n")},
      // The block is closed on the line the reader leaves out.
      {"last_line_without_end", "missing-line-end", Cut(Driver("")), Driver("")},
      {"last_line_without_end_crlf", "missing-line-end", Cut(Driver("", "", "\r\n")), Driver("")},
      {"hexadecimal_escape", "escape", Driver("    ITALIC_ON \"<0x1B>4\"\n"),
       Driver("    ITALIC_ON \"<27>4\"\n")},
      {"backslash_escapes_of_a_command", "backslash", Driver("    ITALIC_ON \"\\x1b4\\e\\033\"\n"),
       Driver("    ITALIC_ON \"<27>4<27><27>\"\n")},
      {"backslash_in_a_translation", "backslash",
       Driver("", "    TRANSLATE T\n") + "TRANSLATES T\n    65:\"\\x1b\\n\"\nEND_TRANSLATES\n",
       Driver("", "    TRANSLATE T\n") + "TRANSLATES T\n    65:\"<27><10>\"\nEND_TRANSLATES\n"},
      {"typeface_listed_twice", "duplicate-typeface", ModelListing("A,B,A"), ModelListing("A,B")},
      {"utf8_name", "code-page",
       Named("P\xC3\xAD"
             "ca"),
       Named("P\xA1"
             "ca")},
      {"width_scale_of_0", "width-scale", Proportional("        WIDTH_SCALE 0\n"),
       Proportional("        WIDTH_SCALE 1\n")},
  };
}

bool Draws(const std::vector<Finding>& findings, const std::string& name) {
  for (const Finding& f : findings) {
    if (f.name == name) return true;
  }
  return false;
}

std::vector<std::string> Errors(const std::vector<Finding>& findings) {
  std::vector<std::string> texts;
  for (const Finding& f : findings) {
    if (f.severity == Severity::kError) texts.push_back(f.text);
  }
  return texts;
}

class Mends : public ::testing::TestWithParam<Row> {};

TEST_P(Mends, MakeTheDriverMeantAndHoldStill) {
  const Row& r = GetParam();
  ASSERT_TRUE(Draws(LintSource("", r.source), r.warning)) << "the source draws no warning";
  std::vector<AppliedFix> applied;
  std::string fixed = FixSource(r.source, {}, &applied);
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(applied.front().name, r.warning);

  std::vector<Finding> after = LintSource("", fixed);
  EXPECT_FALSE(Draws(after, r.warning)) << fixed;
  EXPECT_EQ(Errors(after), Errors(LintSource("", r.meant)));

  test::Compiled got = test::CompileSource(fixed);
  test::Compiled want = test::CompileSource(r.meant);
  ASSERT_TRUE(want.driver.has_value()) << want.console;
  ASSERT_TRUE(got.driver.has_value()) << got.console;
  EXPECT_EQ(*got.driver, *want.driver) << fixed;

  std::vector<AppliedFix> again;
  EXPECT_EQ(FixSource(fixed, {}, &again), fixed);
  EXPECT_TRUE(again.empty());
}

INSTANTIATE_TEST_SUITE_P(EachMend, Mends, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& row) {
                           return std::string(row.param.label);
                         });

// What is not mended: a warning on a line that holds an error, one switched off, and one the
// author silenced.
TEST(Mends, LeaveWhatTheyMayNotTouch) {
  struct Case {
    const char* label;
    std::string source;
    Options options;
  };
  Options off;
  off.disable = {"unquoted-folded"};
  const Case cases[] = {
      {"error_on_the_line", Driver("    BOLD_ON <27(s3b\n"), {}},
      {"switched_off", Driver("    BOLD_ON <27>(s3b\n"), off},
      {"silenced", Driver("    BOLD_ON <27>(s3b ! wdr-lint: disable=unquoted-folded\n"), {}},
  };
  for (const Case& c : cases) {
    std::vector<AppliedFix> applied;
    EXPECT_EQ(FixSource(c.source, c.options, &applied), c.source) << c.label;
    EXPECT_TRUE(applied.empty()) << c.label;
  }
}

// The line end a mend adds is the one the source's other lines end with.
TEST(Mends, EndTheLastLineAsTheOthers) {
  for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
    std::string source = Cut(Driver("", "", lineEnd));
    EXPECT_EQ(FixSource(source, {}), source + lineEnd);
  }
}

}  // namespace
}  // namespace wdc::lint
