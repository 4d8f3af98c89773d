// Suppression comments: which warnings they silence, where, and what they never touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint/lint.h"
#include "wdr/compile_in_memory.h"

namespace wdc::lint {
namespace {

// Two lines that each draw ignored-text, in a COMMANDS block.
std::string Commands(const std::string& lines) { return "COMMANDS\n" + lines + "END_COMMANDS\n"; }

// "name@line" for each finding, errors as "error@line".
std::vector<std::string> Told(const std::string& source) {
  std::vector<std::string> told;
  for (const Finding& f : LintSource("", source)) {
    if (f.severity == Severity::kNote) continue;
    told.push_back((f.name.empty() ? std::string("error") : f.name) + "@" +
                   std::to_string(f.where.line));
  }
  return told;
}

using List = std::vector<std::string>;

TEST(Suppressions, SilenceWhatTheyNameWhereTheyStand) {
  struct Case {
    const char* label;
    std::string source;
    List told;
  };
  const std::string x = "    RESET   \"<27>E\" x";
  const std::string y = "    BOLD_ON \"<27>(s3B\" y";
  const Case cases[] = {
      {"nothing_silenced", Commands(x + "\n" + y + "\n"), {"ignored-text@2", "ignored-text@3"}},
      {"its_own_line",
       Commands(x + " ! wdr-lint: disable=ignored-text\n" + y + "\n"),
       {"ignored-text@3"}},
      {"after_a_plain_argument",
       Commands("    BOLD_ON <27>(s3b ! wdr-lint: disable=unquoted-folded\n"),
       {}},
      {"another_warning_named", Commands(x + " ! wdr-lint: disable=escape\n"), {"ignored-text@2"}},
      {"several_names_and_a_remark",
       Commands("    BOLD_ON <0x1b>(s3b ! wdr-lint: disable=escape , unquoted-folded  the "
                "printer wants it\n"),
       {}},
      {"all", Commands("    BOLD_ON <0x1b>(s3b !wdr-lint:disable=all\n"), {}},
      {"whole_file_from_the_end",
       Commands(x + "\n" + y + "\n") + "! wdr-lint: disable-file=ignored-text\n",
       {}},
      {"whole_file_all", "  ! wdr-lint: disable-file=all\n" + Commands(x + "\n"), {}},
      // Widths of 0 are silenced as the pairs are read, before the line's comment or the
      // file's is reached.
      {"zero_width_pairs",
       "WIDTHS W\n65:0 ! wdr-lint: disable=zero-width\n66:0\n67:0\nEND_WIDTHS\n",
       {"zero-width@3", "zero-width@4"}},
      {"zero_width_from_the_end",
       "WIDTHS W\n65:0 66:0\nEND_WIDTHS\n! wdr-lint: disable-file=zero-width\n",
       {}},
      // A quote before the "!" keeps the line whole: this is the argument, not a comment.
      {"inside_the_quotes",
       Commands("    RESET   \"<27>E ! wdr-lint: disable=unclosed-quote\n"),
       {"unclosed-quote@2"}},
      {"escaped_quote_inside",
       Commands("    RESET   \"<27>E\\\" ! wdr-lint: disable=ignored-text\" x\n"),
       {"ignored-text@2"}},
      // The reader's text ends at a zero byte, and a line at 256 characters.
      {"after_a_zero_byte",
       Commands(x + std::string(1, '\0') + " ! wdr-lint: disable=ignored-text\n"),
       {"zero-byte@2", "ignored-text@2"}},
      {"past_the_cut",
       Commands(x + std::string(240, ' ') + "! wdr-lint: disable=ignored-text\n"),
       {"line-too-long@2", "ignored-text@2"}},
      // Lines as the reader counts them: CR alone, and LF then CR, each end one line.
      {"carriage_returns",
       "COMMANDS\r" + x + "\r" + y + " ! wdr-lint: disable=ignored-text\rEND_COMMANDS\r",
       {"ignored-text@2"}},
      {"line_feed_then_return",
       "COMMANDS\n\r" + x + "\n\r" + y + " ! wdr-lint: disable=ignored-text\n\rEND_COMMANDS\n\r",
       {"ignored-text@2"}},
      // Markers lines apart, and two on one line: the search for the next one moves on.
      {"markers_lines_apart",
       Commands(x + " ! wdr-lint: disable=ignored-text\n" + y + "\n" + x + "\n" + y +
                " ! wdr-lint: disable=ignored-text then wdr-lint: disable=all\n"),
       {"ignored-text@3", "ignored-text@4", "duplicate-command@4", "duplicate-command@5"}},
      {"errors_stay",
       Commands("    XYZ ! wdr-lint: disable=all\n") + "! wdr-lint: disable-file=all\n",
       {"error@2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Told(c.source), c.told) << c.label;
}

TEST(Suppressions, ThatAreWrongAreTold) {
  struct Case {
    const char* label;
    std::string line;
    List told;
    uint32_t column;  // of the bad-suppression warning
  };
  const Case cases[] = {
      {"unknown_name",
       "    RESET \"<27>E\" x ! wdr-lint: disable=bogus,ignored-text\n",
       {"bad-suppression@2"},
       41},
      {"missing_name",
       "    RESET \"<27>E\" x ! wdr-lint: disable=ignored-text,\n",
       {"bad-suppression@2"},
       54},
      {"unknown_form",
       "    RESET \"<27>E\" x ! wdr-lint: enable=ignored-text\n",
       {"ignored-text@2", "bad-suppression@2"},
       33},
      {"file_form_after_a_statement",
       "    RESET \"<27>E\" x ! wdr-lint: disable-file=ignored-text\n",
       {"ignored-text@2", "bad-suppression@2"},
       21},
      {"silenced_itself", "    RESET \"<27>E\" ! wdr-lint: disable=bad-suppression,bogus\n", {}, 0},
  };
  for (const Case& c : cases) {
    std::string source = Commands(c.line);
    EXPECT_EQ(Told(source), c.told) << c.label;
    for (const Finding& f : LintSource("", source)) {
      if (f.name == "bad-suppression") {
        EXPECT_EQ(f.where.column, c.column) << c.label;
      }
    }
  }
  // Only "wdr-lint:" opens a suppression; other comments are the author's own.
  EXPECT_EQ(Told(Commands("    RESET \"<27>E\" x ! lint: disable=ignored-text\n")),
            List{"ignored-text@2"});
}

// The compiler takes a suppression for a comment, or for text after the argument that it
// ignores: the driver is the one without it.
TEST(Suppressions, LeaveTheDriverAsItIs) {
  const std::string driver =
      "COMMANDS\n    RESET   \"<27>E\"%\nEND_COMMANDS\nTYPEFACE A\n    NAME    Pica%\n"
      "    TYPE    PICA\n    FONT\n        HEIGHT  240\n        WIDTH   12\n"
      "        COMMAND \"<27>P\"%\n    END_FONT\nEND_TYPEFACE\nMODEL\n    NAME    \"Orrin\"\n"
      "    MIN_X   120\n    MIN_Y   216\n    TYPEFACE A\nEND_MODEL\n%%\n";
  auto with = [&](const std::string& line, const std::string& file) {
    std::string text = driver;
    for (size_t at; (at = text.find("%%")) != std::string::npos;) text.replace(at, 2, file);
    for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, line);
    return text;
  };
  test::Compiled plain = test::CompileSource(with("", ""));
  test::Compiled quiet = test::CompileSource(
      with("  ! wdr-lint: disable=all", "! wdr-lint: disable-file=unquoted-folded"));
  ASSERT_TRUE(plain.driver.has_value()) << plain.console;
  ASSERT_TRUE(quiet.driver.has_value()) << quiet.console;
  EXPECT_EQ(*quiet.driver, *plain.driver);
  EXPECT_EQ(quiet.console, plain.console);
}

}  // namespace
}  // namespace wdc::lint
