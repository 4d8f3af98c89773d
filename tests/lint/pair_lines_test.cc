// Lint takes the plain lines of its tables whole; its findings must be those of the walk that
// tells it of every statement and pair, on every mix of plain and other lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint/lint.h"
#include "lint/lint_observer.h"
#include "test_sources.h"
#include "walk/fan_out.h"
#include "walk/watch.h"
#include "wdr/lint_run.h"

namespace wdc::lint {
namespace {

// A second watcher that takes no line whole, so that the walk tells lint of each pair.
struct PairByPair final : WalkObserver, DiagnosticSink {
  bool wantsPairLines() override { return false; }
  void receive(const Diagnostic&) override {}
};

// Counts the lines taken whole, to show that the cases reach the batch.
struct LineCounter final : WalkObserver, DiagnosticSink {
  size_t lines = 0;
  bool wantsPairLines() override { return true; }
  void pairLineRead(BlockKind, const PlainPair*, size_t) override { ++lines; }
  void receive(const Diagnostic&) override {}
};

std::string Text(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) {
    text += wdr::FormatFinding("PRN.WD", f, false);
    for (const Fix& fix : f.fixes) {
      text += "  fix " + std::to_string(fix.start) + "-" + std::to_string(fix.end) + " '" +
              fix.text + "'\n";
    }
  }
  return text;
}

std::string PairByPairFindings(const std::string& bytes) {
  LintObserver lint(bytes);
  PairByPair other;
  FanOut both({{&lint, &lint}, {&other, &other}});
  WatchCompilation(bytes, both, both);
  lint.Finish();
  return Text(TakeFindings(lint));
}

size_t LinesTakenWhole(const std::string& bytes) {
  LineCounter counter;
  WatchCompilation(bytes, counter, counter);
  return counter.lines;
}

void ExpectSameFindings(const std::string& bytes, const std::string& name) {
  EXPECT_EQ(Text(LintSource("PRN.WD", bytes)), PairByPairFindings(bytes)) << name;
}

std::string Pairs(int first, int count, int width) {
  std::string line;
  for (int code = first; code < first + count; ++code) {
    line += std::to_string(code) + ":" + std::to_string(width) + " ";
  }
  return line;
}

TEST(PairLines, FindingsAreThoseOfThePairByPairWalk) {
  const std::string kTables[] = {
      // repeated codes, on a line of their own and within one
      "WIDTHS w\n1:5 2:6\n1:7\n3:4 3:5\n4:1 5:2 4:3 6:1\nEND_WIDTHS\n",
      // widths of 0, the space's width, blanks, tabs, comments, a "!" inside a word
      ("WIDTHS w\n32:0 33:0\n\t34:0\t35:1\n 32 : 7 ! the space\n36:1! cut\n\n   \n"
       "! wdr-lint: disable=zero-width\n37:0 ! wdr-lint: disable=zero-width\n38:0\nEND_WIDTHS\n"),
      ("! wdr-lint: disable-file=zero-width\nWIDTHS w\n32:0 40:0 41:2\n32:0\nEND_WIDTHS\n"
       "WIDTHS v\n32:0\nEND_WIDTHS\n"),
      // numbers the quick reader leaves alone, a missing colon ending the block
      "WIDTHS w\n9:1x 10:0010 +11:1\n12:256 300:1 13:2\n14:1 15 16:1\nEND_WIDTHS\n",
      // pairs past column 256, cut in a number and between pairs
      "WIDTHS w\n" + Pairs(100, 60, 12) + "\n" + Pairs(1, 64, 3) + "\nEND_WIDTHS\n",
      "WIDTHS w\n" + std::string(250, ' ') + "200:10 201:11\nEND_WIDTHS\n",
      // a keyword of another block inside, an unclosed table, other line ends
      "WIDTHS w\n1:2\nTRANSLATES t\n3:4\nEND_TRANSLATES\n",
      "WIDTHS w\r\n1:2\r\n\r\n3:4\rEND_WIDTHS\r\n5:6\n",
      "WIDTHS w\n1:2 3:4\n\n  ! comment",
      // translations: blank and comment lines among plain, quoted and repeated pairs
      ("TRANSLATES t\n\n1:2 3:4 ! plain\n  \t\n1:\"ab\" 3:5\n! comment\n6:\"\"\n\n"
       "END_TRANSLATES\n"),
      "TRANSLATES t\n1:2\n\n",
  };
  size_t whole = 0;
  for (const std::string& tables : kTables) {
    std::string source = "COMMANDS\nEND_COMMANDS\n" + tables;
    ExpectSameFindings(source, tables);
    whole += LinesTakenWhole(source);
  }
  EXPECT_GT(whole, std::size(kTables));
}

TEST(PairLines, SourcesFindAsThePairByPairWalk) {
  for (const test::NamedSource& s : test::EndToEndSources(false))
    ExpectSameFindings(s.bytes, s.name);
  for (const test::NamedSource& s : test::GeneratedSources(1, 200)) {
    ExpectSameFindings(s.bytes, s.name);
  }
  for (const test::NamedSource& s : test::MutatedSources(1500)) ExpectSameFindings(s.bytes, s.name);
}

}  // namespace
}  // namespace wdc::lint
