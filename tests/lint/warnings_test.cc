// Each warning fires on its trap and stays silent on the nearest sound source.
#include <gtest/gtest.h>

#include <string>

#include "lint/lint.h"
#include "wdr/lint_run.h"

namespace wdc::lint {
namespace {

using wdr::ApplyWarningOption;
using wdr::FormatFinding;
using wdr::LintCommandArgs;

// A sound driver around the lines a case varies: the COMMANDS lines, the typeface's own
// lines, its FONT block's lines, and what follows the model.
struct Driver {
  // The parts are joined with nothing between them, so a part whose last line lacks its line end
  // runs into the keyword after it. A part with more or fewer lines than its default moves every
  // later line number.
  std::string commands = "    RESET   \"<27>E\"\n";
  std::string typeface = "    NAME    \"Pica\"\n    TYPE    PICA\n";
  std::string font = "        HEIGHT  240\n        WIDTH   12\n        COMMAND \"<27>P\"\n";
  std::string model =
      "    NAME    \"Orrin\"\n    MIN_X   120\n    MIN_Y   216\n"
      "    TYPEFACE A\n";
  std::string extra;

  std::string text() const {
    return "COMMANDS\n" + commands + "END_COMMANDS\nTYPEFACE A\n" + typeface + "    FONT\n" + font +
           "    END_FONT\nEND_TYPEFACE\nMODEL\n" + model + "END_MODEL\n" + extra;
  }
};
// Line numbers in a Driver: 1 COMMANDS, 2 its first line; the typeface opens on 4 with the
// default commands, its FONT block's first line is 8, the model's first line 14.

Driver WithCommands(std::string lines) {
  Driver d;
  d.commands = std::move(lines);
  return d;
}
Driver WithTypeface(std::string lines) {
  Driver d;
  d.typeface = std::move(lines);
  return d;
}
Driver WithFont(std::string lines) {
  Driver d;
  d.font = std::move(lines);
  return d;
}
Driver WithModel(std::string lines) {
  Driver d;
  d.model = std::move(lines);
  return d;
}
Driver WithExtra(std::string lines) {
  Driver d;
  d.extra = std::move(lines);
  return d;
}

// A driver whose typeface is proportional: its FONT block has the lines `widths`, and the
// WIDTHS block W after the model has the pairs `pairs`. The table opens on line 20.
Driver Proportional(std::string widths, std::string pairs) {
  Driver d;
  // PROPORTIONAL stands before the FONT block because a flag counts only for the fonts after it;
  // set later, it is the trap of the proportional_after_fonts case.
  d.typeface = "    NAME    \"Pica\"\n    TYPE    PICA\n    PROPORTIONAL\n";
  d.font = "        HEIGHT  240\n" + widths + "        COMMAND \"<27>P\"\n";
  d.extra = "WIDTHS W\n" + pairs + "END_WIDTHS\n";
  return d;
}

// A driver with a second typeface B named `name`, whose NAME line is line 20.
Driver TwoTypefaces(const std::string& name) {
  // The model lists both typefaces on its one TYPEFACE line, so B is in use and the line count up
  // to END_MODEL stays at 18. Only `name` decides whether the two typefaces clash.
  Driver d;
  d.model = "    NAME    \"Orrin\"\n    MIN_X   120\n    MIN_Y   216\n    TYPEFACE A,B\n";
  d.extra = "TYPEFACE B\n    NAME    \"" + name +
            "\"\n    TYPE    PICA\n    FONT\n        HEIGHT  240\n        WIDTH   12\n"
            "        COMMAND \"<27>Q\"\n    END_FONT\nEND_TYPEFACE\n";
  return d;
}

// One trap and its nearest sound neighbour. The firing source may draw other findings besides the
// expected one, but the sound source must draw none at all, so it has to be clear of every other
// warning too.
struct Case {
  // Also the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* label;
  const char* warning;
  std::string firing;
  uint32_t line;  // where the warning fires
  std::string sound;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a parameter; without
// it a failure would show the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

// Pairs for the codes from `from` to `to`, both included, on one line. The line starts with three
// blanks and each two-digit code adds six characters, so 46 to 90 give 3 + 45 * 6 = 273.
std::string Pairs(int from, int to) {
  std::string line = "   ";
  for (int c = from; c <= to; ++c) line += " " + std::to_string(c) + ":28";
  return line + "\n";
}

const std::string kPica = Driver().text();

// Builds the whole table anew on each call. A new warning in the linter needs an entry here, or
// EachHasACase fails.
std::vector<Case> Cases() {
  // 46:28 to 90:28 take 273 characters on one line: 88:28 and the pairs after it are lost.
  std::string longWidths = "WIDTHS W\n" + Pairs(46, 90) + "END_WIDTHS\n";
  // The same pairs over two lines of 153 and 123 characters, both under the 256 at which the
  // reader cuts a line.
  std::string splitWidths = "WIDTHS W\n" + Pairs(46, 70) + Pairs(71, 90) + "END_WIDTHS\n";
  // Lines are counted from 1 in the finished source, so they move when a case changes the number
  // of lines before them. The no_commands case drops the first three lines, which puts the font's
  // COMMAND on 7 instead of 10. In steps_miss_the_top, 120 in steps of 20 reaches 240 and then
  // 260, passing over 250; its sound twin ends on 240.
  return {
      {"line_too_long", "line-too-long", longWidths, 2, splitWidths},
      {"font_not_closed", "unclosed-block",
       WithFont("        HEIGHT 240\n        WIDTH 12\n        COMMAND \"<27>P\"\n"
                "    END_TYPEFACE\nTYPEFACE B\n    NAME \"B\"\n    TYPE PICA\n    FONT\n"
                "        HEIGHT 240\n        WIDTH 12\n        COMMAND \"<27>Q\"\n")
           .text(),
       11, kPica},
      {"model_not_closed", "unclosed-block",
       [] {
         std::string s = Driver().text();
         // The 10 is the length of "END_MODEL\n" with its line end, so no blank line stays behind
         // and 17 lines remain.
         s.erase(s.find("END_MODEL\n"), 10);
         return s + "TYPEFACE B\n    NAME \"B\"\n    TYPE PICA\nEND_TYPEFACE\n";
       }(),
       21, kPica},
      {"typeface_names_widths", "wrong-block-kind",
       WithModel("    NAME \"Orrin\"\n    MIN_X 1\n    MIN_Y 1\n    TYPEFACE A,W\n").text() +
           "WIDTHS W\n    32:28\nEND_WIDTHS\n",
       17, kPica},
      {"translate_names_typeface", "wrong-block-kind",
       WithTypeface("    NAME \"Pica\"\n    TYPE PICA\n    TRANSLATE A\n").text(), 7, kPica},
      {"translates_unused", "unused-block",
       WithExtra("TRANSLATES X\n    65:66\nEND_TRANSLATES\n").text(), 19,
       [] {
         Driver d;
         // Appended rather than assigned, which keeps NAME and TYPE. This reference is what sets
         // the sound source apart from the firing one, where nothing names X.
         d.typeface += "    TRANSLATE X\n";
         d.extra = "TRANSLATES X\n    65:66\nEND_TRANSLATES\n";
         return d.text();
       }()},
      {"no_commands", "missing-commands-block", kPica.substr(kPica.find("TYPEFACE A")), 7,
       "COMMANDS\nEND_COMMANDS\n" + kPica.substr(kPica.find("TYPEFACE A"))},
      {"proportional_after_fonts", "late-flag",
       WithTypeface("    NAME \"Pica\"\n    TYPE PICA\n")
           .text()
           .insert(WithTypeface("    NAME \"Pica\"\n    TYPE PICA\n").text().find("END_TYPEFACE"),
                   "    PROPORTIONAL\n"),
       12, kPica},
      {"backwards_heights", "height-range",
       WithFont("        HEIGHT 1440\n        HEIGHT_MAX 120\n        HEIGHT_DELTA 20\n"
                "        WIDTH 12\n        COMMAND \"<27>P\"\n")
           .text(),
       9,
       WithFont("        HEIGHT 120\n        HEIGHT_MAX 1440\n        HEIGHT_DELTA 20\n"
                "        WIDTH 12\n        COMMAND \"<27>P\"\n")
           .text()},
      {"delta_without_max", "height-range",
       WithFont("        HEIGHT 120\n        HEIGHT_DELTA 20\n        WIDTH 12\n"
                "        COMMAND \"<27>P\"\n")
           .text(),
       9, kPica},
      {"empty_model_name", "empty-name",
       WithModel("    NAME \"\"\n    MIN_X 1\n    MIN_Y 1\n    TYPEFACE A\n").text(), 14, kPica},
      {"empty_font_command", "empty-name",
       WithFont("        HEIGHT 240\n        WIDTH 12\n        COMMAND \"\"\n").text(), 10, kPica},
      {"model_named_twice", "duplicate-model",
       WithExtra("MODEL\n    NAME \"Orrin\"\n    MIN_X 1\n    MIN_Y 1\n    TYPEFACE A\nEND_MODEL\n")
           .text(),
       20,
       WithExtra(
           "MODEL\n    NAME \"Orrin 2\"\n    MIN_X 1\n    MIN_Y 1\n    TYPEFACE A\nEND_MODEL\n")
           .text()},
      {"typeface_listed_twice", "duplicate-typeface",
       WithModel("    NAME \"Orrin\"\n    MIN_X 1\n    MIN_Y 1\n    TYPEFACE A,A\n").text(), 17,
       kPica},
      {"command_given_twice", "duplicate-command",
       WithCommands("    RESET \"<27>E\"\n    RESET \"<27>@\"\n").text(), 3,
       WithCommands("    RESET \"<27>E\"\n    PREAMBLE \"<27>@\"\n").text()},
      {"hexadecimal_escape", "escape", WithCommands("    ITALIC_ON \"<0x1B>4\"\n").text(), 2,
       WithCommands("    ITALIC_ON \"<27>4\"\n").text()},
      {"escape_out_of_range", "escape", WithCommands("    ITALIC_ON \"<283>4\"\n").text(), 2,
       WithCommands("    ITALIC_ON \"<27>4\"\n").text()},
      {"backslash_in_command", "backslash",
       WithFont("        HEIGHT 240\n        WIDTH 12\n        COMMAND \"\\x1b5\"\n").text(), 10,
       WithFont("        HEIGHT 240\n        WIDTH 12\n        COMMAND \"<27>5\"\n").text()},
      {"backslash_in_translation", "backslash", "TRANSLATES X\n    129:\"\\x81\"\nEND_TRANSLATES\n",
       2, "TRANSLATES X\n    153:\"<27>R<2>\\<27>R<0>\"\nEND_TRANSLATES\n"},
      {"letter_after_width", "trailing-characters", "WIDTHS W\n    71:1x 72:2\nEND_WIDTHS\n", 2,
       "WIDTHS W\n    71:1 72:2\nEND_WIDTHS\n"},
      {"letter_after_a_later_width", "trailing-characters",
       "WIDTHS W\n    71:1 72:2x\nEND_WIDTHS\n", 2, "WIDTHS W\n    71:1 72:2\nEND_WIDTHS\n"},
      {"letter_after_a_later_translation", "trailing-characters",
       "TRANSLATES X\n    65:1 66:2x\nEND_TRANSLATES\n", 2,
       "TRANSLATES X\n    65:1 66:2\nEND_TRANSLATES\n"},
      {"pairs_joined_by_semicolon", "trailing-characters",
       "WIDTHS W\n    80:10;81:11\nEND_WIDTHS\n", 2, "WIDTHS W\n    80:10 81:11\nEND_WIDTHS\n"},
      {"hexadecimal_prefix", "trailing-characters", WithCommands("    FLAGS 0x2\n").text(), 2,
       WithCommands("    FLAGS 2\n").text()},
      {"width_above_255", "width-wraps",
       WithFont("        HEIGHT 240\n        WIDTH 300\n        COMMAND \"<27>P\"\n").text(), 9,
       WithFont("        HEIGHT 240\n        WIDTH 30\n        COMMAND \"<27>P\"\n").text()},
      {"serif_no", "ignored-argument",
       WithTypeface("    NAME \"Pica\"\n    TYPE PICA\n    SERIF no\n").text(), 7,
       WithTypeface("    NAME \"Pica\"\n    TYPE PICA\n    SERIF\n").text()},
      {"words_after_quotes", "ignored-text",
       WithTypeface("    NAME \"Pica\" 10\n    TYPE PICA\n").text(), 5,
       WithTypeface("    NAME \"Pica 10\"\n    TYPE PICA\n").text()},
      {"unquoted_command", "unquoted-folded", WithCommands("    BOLD_ON <27>(s3b\n").text(), 2,
       WithCommands("    BOLD_ON \"<27>(s3b\"\n").text()},
      {"steps_miss_the_top", "height-range",
       WithFont("        HEIGHT 120\n        HEIGHT_MAX 250\n        HEIGHT_DELTA 20\n"
                "        WIDTH 12\n        COMMAND \"<27>P\"\n")
           .text(),
       9,
       WithFont("        HEIGHT 120\n        HEIGHT_MAX 240\n        HEIGHT_DELTA 20\n"
                "        WIDTH 12\n        COMMAND \"<27>P\"\n")
           .text()},
      {"code_translated_twice", "duplicate-translation",
       "TRANSLATES X\n    65:66 66:67\n    +65:\"a\"\nEND_TRANSLATES\n", 3,
       "TRANSLATES X\n    65:66 66:67\nEND_TRANSLATES\nTRANSLATES Y\n    "
       "65:\"a\"\nEND_TRANSLATES\n"},
      {"last_line_without_end", "missing-line-end", kPica + "XYZ", 19, kPica + "! the end"},
      {"quote_never_closed", "unclosed-quote",
       WithTypeface("    NAME \"Dft ! pica\n    TYPE PICA\n").text(), 5,
       WithTypeface("    NAME \"Dft\" ! pica\n    TYPE PICA\n").text()},
      {"bang_inside_a_word", "comment-in-word", WithCommands("    MOVE_RIGHT <27>!\n").text(), 2,
       WithCommands("    MOVE_RIGHT \"<27>!\"\n").text()},
      {"zero_byte_in_a_line", "zero-byte",
       WithCommands(std::string("    RESET \"<27>E\"\0 x\n", 19)).text(), 2, kPica},
      {"source_saved_as_utf8", "code-page",
       WithTypeface("    NAME \"Harrow Rom\xC3\xA1n\"\n    TYPE PICA\n").text(), 5,
       WithTypeface("    NAME \"Harrow Rom\xA0n\"\n    TYPE PICA\n").text()},
      {"width_of_0_in_a_table", "zero-width", "WIDTHS W\n    9:10 15:10 32:10 65:0\nEND_WIDTHS\n",
       2, "WIDTHS W\n    9:10 15:10 32:10 65:10\nEND_WIDTHS\n"},
      {"monospaced_width_of_0", "zero-width",
       WithFont("        HEIGHT 240\n        WIDTH 0\n        COMMAND \"<27>P\"\n").text(), 9,
       kPica},
      {"table_without_a_space", "space-width",
       Proportional("        WIDTH W\n", "    65:10\n").text(), 20,
       Proportional("        WIDTH W\n", "    9:10 15:10 32:10 65:10\n").text()},
      {"width_scale_of_0", "width-scale",
       Proportional("        WIDTH_SCALE 0\n        WIDTH W\n", "    9:10 15:10 32:10\n").text(),
       10,
       Proportional("        WIDTH_SCALE 1\n        WIDTH W\n", "    9:10 15:10 32:10\n").text()},
      {"translation_to_nothing", "empty-translation",
       "TRANSLATES X\n    225:\"\"\nEND_TRANSLATES\n", 2,
       "TRANSLATES X\n    225:\"ss\"\nEND_TRANSLATES\n"},
      {"step_of_0", "zero-value",
       WithModel("    NAME \"Orrin\"\n    MIN_X   0\n    MIN_Y   216\n    TYPEFACE A\n").text(), 15,
       kPica},
      {"flag_bit_not_defined", "undefined-flag",
       WithTypeface("    NAME \"Pica\"\n    TYPE PICA\n    FLAGS 10\n").text(), 7,
       WithTypeface("    NAME \"Pica\"\n    TYPE PICA\n    FLAGS 4\n").text()},
      {"two_typefaces_of_one_name", "duplicate-typeface-name", TwoTypefaces("Pica").text(), 20,
       TwoTypefaces("Pica Bold").text()},
      {"suppression_of_no_warning", "bad-suppression",
       WithCommands("    RESET   \"<27>E\"  ! wdr-lint: disable=escapes\n").text(), 2,
       WithCommands("    RESET   \"<27>E\"  ! wdr-lint: disable=escape\n").text()},
  };
}

// Puts the findings as a user would read them into the failure messages.
std::string Listing(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) text += FormatFinding("TEST.WD", f);
  return text;
}

// Holds no state; it ties the four tests below to the table, so each case runs through all four.
class Warning : public ::testing::TestWithParam<Case> {};

TEST_P(Warning, FiresOnTheTrap) {
  const Case& c = GetParam();
  std::vector<Finding> findings = LintSource("TEST.WD", c.firing);
  bool fired = false;
  for (const Finding& f : findings) {
    // Severity, name and line must match in one and the same finding. The right name on another
    // line does not count, and other findings beside it do no harm.
    fired |= f.severity == Severity::kWarning && f.name == c.warning && f.where.line == c.line;
  }
  EXPECT_TRUE(fired) << c.firing << "\n---\n" << Listing(findings);
}

// Asks for no findings of any kind, notes included, not merely for the absence of the case's own
// warning. A sound source that trips an unrelated check fails here.
TEST_P(Warning, SilentOnTheSoundSource) {
  const Case& c = GetParam();
  std::vector<Finding> findings = LintSource("TEST.WD", c.sound);
  EXPECT_TRUE(findings.empty()) << c.sound << "\n---\n" << Listing(findings);
}

// Also passes when the source draws nothing at all, so it says something only together with
// FiresOnTheTrap, which shows that the warning is there to be switched off.
TEST_P(Warning, SwitchedOffByItsName) {
  const Case& c = GetParam();
  Options options;
  options.disable.push_back(c.warning);
  for (const Finding& f : LintSource("TEST.WD", c.firing, options)) EXPECT_NE(f.name, c.warning);
}

// The tag a warning is printed with, given back as -W<tag> and -Wno-<tag>, is accepted
// and switches that very warning off and on again.
TEST_P(Warning, ToggledByItsPrintedTag) {
  const Case& c = GetParam();
  std::string tag;
  for (const Finding& f : LintSource("TEST.WD", c.firing)) {
    if (f.name != c.warning) continue;
    std::string line = FormatFinding("TEST.WD", f);
    size_t open = line.find("[-W");
    ASSERT_NE(open, std::string::npos) << line;
    // The tag starts after the three characters of "[-W" and ends before the bracket. If
    // "[-Wescape]" begins at 40, its closing bracket is at 49 and the length is 49 - 40 - 3 = 6.
    tag = line.substr(open + 3, line.find(']', open) - open - 3);
    break;
  }
  // Stops when the firing source never drew the warning, since the options below would then be
  // built from an empty tag.
  ASSERT_FALSE(tag.empty());
  // Lints the firing source again with the options gathered so far; any finding of that name
  // counts, whatever its line.
  auto fires = [&](const LintCommandArgs& args) {
    for (const Finding& f : LintSource("TEST.WD", c.firing, args.options)) {
      if (f.name == c.warning) return true;
    }
    return false;
  };
  LintCommandArgs args;
  std::string why;
  // Both options go into the same `args`, off first and then on, so the second has to undo the
  // first instead of merely meeting the default. A refused option ends the test, because the check
  // after it would prove nothing.
  ASSERT_TRUE(ApplyWarningOption("no-" + tag, &args, &why)) << why;
  EXPECT_FALSE(fires(args)) << "-Wno-" << tag;
  ASSERT_TRUE(ApplyWarningOption(tag, &args, &why)) << why;
  EXPECT_TRUE(fires(args)) << "-W" << tag;
}

// The label replaces the default running index, giving names such as
// Lint/Warning.FiresOnTheTrap/line_too_long that can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Lint, Warning, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.label);
                         });

// Every warning the linter knows has a case above.
TEST(Warnings, EachHasACase) {
  // Looks one way only, from the linter's list to the table. A case that names a warning the
  // linter does not give is caught by FiresOnTheTrap.
  for (const WarningInfo& w : Warnings()) {
    bool covered = false;
    // Making a std::string of the name has the texts compared, not the addresses of two literals.
    for (const Case& c : Cases()) covered |= std::string(c.warning) == w.name;
    EXPECT_TRUE(covered) << w.name;
  }
}

}  // namespace
}  // namespace wdc::lint
