// Whole listings of small sources: the columns of the compiler's errors, the notes that go
// with errors and warnings, and the order in which they come.
#include <gtest/gtest.h>

#include <string>

#include "lint/lint.h"
#include "wdr/lint_run.h"

namespace wdc::lint {
namespace {

using wdr::FormatFinding;

std::string Listing(const std::string& source, bool warningsAreErrors = false) {
  std::string text;
  for (const Finding& f : LintSource("T.WD", source)) {
    text += FormatFinding("T.WD", f, warningsAreErrors);
  }
  return text;
}

TEST(Listing, ErrorsCarryTheColumnOfWhatTheyAreAbout) {
  struct Case {
    const char* label;
    std::string source;
    std::string listing;
  };
  const Case cases[] = {
      {"unknown keyword at the top level", "  XYZ abc\n", "T.WD:1:3: error: Illegal command XYZ\n"},
      {"a bad value names the argument", "COMMANDS\n    FLAGS   zz\nEND_COMMANDS\n",
       "T.WD:2:13: error: Illegal FLAGS,ZZ\n"},
      {"an escape without its end", "COMMANDS\n    RESET \"<27\"\nEND_COMMANDS\n",
       "T.WD:2:12: error: Missing > terminator\n"},
      {"a pair without a colon runs to the end of the line", "WIDTHS W\n    65:10 66\nEND_WIDTHS\n",
       "T.WD:2:11: error: Missing delimiter\nT.WD:3:1: error: Illegal command END_WIDTHS\n"},
      {"a code that is no byte names the code", "WIDTHS W\n    x:10\nEND_WIDTHS\n",
       "T.WD:2:5: error: Illegal byte number in width table\n"},
      {"a width that is no byte names the width", "WIDTHS W\n    65:y\nEND_WIDTHS\n",
       "T.WD:2:8: error: Illegal byte number in width table\n"},
      {"a width given twice names the second code", "WIDTHS W\n    65:10 65:12\nEND_WIDTHS\n",
       "T.WD:2:11: error: Width of byte 65 already specified\n"},
      {"a translation that is no byte names the value",
       "TRANSLATES T\n  65:66 67:z\nEND_TRANSLATES\n",
       "T.WD:2:12: error: Illegal translate value in translate table\n"},
      {"a block open at the end of the source has no column, and a note on its opening",
       "\nTRANSLATES T\n    65:66\n",
       "T.WD:4: error: Missing END_TRANSLATES\nT.WD:2:1: note: the TRANSLATES block opens here\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Listing(c.source), c.listing) << c.label;
}

// The first pass reports before the second: the errors keep that order, and each warning
// follows the errors of its line.
TEST(Listing, KeepsTheCompilersOrder) {
  const std::string source =
      "COMMANDS\n"
      "    FLAGS   zz\n"
      "    XYZ\n"
      "    RESET   \"<27>E\" x\n"
      "END_COMMANDS\n"
      "WIDTHS W\n"
      "    65:10\n";
  EXPECT_EQ(Listing(source),
            "T.WD:2:13: error: Illegal FLAGS,ZZ\n"
            "T.WD:8: error: Missing END_WIDTHS\n"
            "T.WD:6:1: note: the WIDTHS block opens here\n"
            "T.WD:3:5: error: Illegal command XYZ\n"
            "T.WD:4:21: warning: text after the argument is ignored: 'x' [-Wignored-text]\n");
}

TEST(Listing, NotesPointAtTheCause) {
  const std::string unknownPieces =
      "TYPEFACE A\nEND_TYPEFACE\nMODEL\n    TYPEFACE A,B,,C\nEND_MODEL\n";
  std::string listing = Listing(unknownPieces);
  EXPECT_NE(
      listing.find("T.WD:4:14: error: Illegal TYPEFACE\nT.WD:4:16: note: 'B' names no block\n"),
      std::string::npos)
      << listing;
  EXPECT_NE(
      listing.find("T.WD:4:14: error: Illegal TYPEFACE\nT.WD:4:19: note: 'C' names no block\n"),
      std::string::npos)
      << listing;

  const std::string unclosedFont =
      "TYPEFACE A\n    FONT\n        HEIGHT 240\nEND_TYPEFACE\nTYPEFACE B\nEND_TYPEFACE\n";
  listing = Listing(unclosedFont);
  EXPECT_NE(listing.find("T.WD:4:1: warning: END_TYPEFACE inside the FONT block of line 2, which "
                         "has no END_FONT before it [-Wunclosed-block]\n"
                         "T.WD:2:5: note: the FONT block opens here\n"),
            std::string::npos)
      << listing;

  const std::string folded = "COMMANDS\n    BOLD_ON <27>(s3b\nEND_COMMANDS\n";
  EXPECT_EQ(Listing(folded),
            "T.WD:2:13: warning: the argument of BOLD_ON is not quoted, so it is folded to upper "
            "case [-Wunquoted-folded]\n"
            "T.WD:2:13: note: read as '<27>(S3B'\n");

  std::string cut = "WIDTHS W\n  ";
  for (int c = 46; c <= 90; ++c) cut += " " + std::to_string(c) + ":28";
  cut += "\nEND_WIDTHS\n";
  listing = Listing(cut);
  EXPECT_NE(listing.find("T.WD:2:256: note: '88:28' is cut to '8'\n"), std::string::npos)
      << listing;
}

// A word that is not known, close to one that is, is named in a note; so is a comment that
// cut the pairs of a line short.
TEST(Listing, NotesSuggestTheNearestKnownWord) {
  struct Case {
    const char* label;
    std::string source;
    std::string expected;  // part of the listing
  };
  const Case cases[] = {
      {"a keyword of a block", "COMMANDS\n    BOLDON \"x\"\nEND_COMMANDS\n",
       "T.WD:2:5: error: Illegal command BOLDON\nT.WD:2:5: note: did you mean BOLD_ON?\n"},
      {"a keyword of the top level, two letters swapped", "MODLE\n",
       "T.WD:1:1: error: Illegal command MODLE\nT.WD:1:1: note: did you mean MODEL?\n"},
      {"a block name", "TYPEFACE PW_ELITE\nEND_TYPEFACE\nMODEL\n    TYPEFACE PW_ELIT\nEND_MODEL\n",
       "T.WD:4:14: note: 'PW_ELIT' names no block\nT.WD:4:14: note: did you mean 'PW_ELITE'?\n"},
      {"a comment that leaves a pair without its colon",
       "WIDTHS W\n    65:10 66 ! :30\nEND_WIDTHS\n",
       "T.WD:2:11: error: Missing delimiter\nT.WD:2:14: note: the comment that starts here ends "
       "the line"},
  };
  for (const Case& c : cases) {
    std::string listing = Listing(c.source);
    EXPECT_NE(listing.find(c.expected), std::string::npos) << c.label << "\n" << listing;
  }
  // Nothing is suggested for a word far from every keyword.
  EXPECT_EQ(Listing("XYZ\n"), "T.WD:1:1: error: Illegal command XYZ\n");
}

// The last line without a line end is named by its own number, also when the compiler reads
// past it once more to end the block it leaves open.
TEST(Listing, TheUnreadLastLineIsNamedByItsNumber) {
  EXPECT_EQ(Listing("COMMANDS\n    RESET \"<27>E\"\nEND_COMMANDS"),
            "T.WD:3: error: Missing END_COMMANDS\n"
            "T.WD:1:1: note: the COMMANDS block opens here\n"
            "T.WD:3:1: warning: the last line has no line end, so it is not read: "
            "'END_COMMANDS' [-Wmissing-line-end]\n");
}

TEST(Listing, WarningsAsErrors) {
  EXPECT_EQ(Listing("COMMANDS x\nEND_COMMANDS\n", true),
            "T.WD:1:10: error: COMMANDS takes no argument: 'x' is ignored "
            "[-Werror=ignored-argument]\n");
}

}  // namespace
}  // namespace wdc::lint
