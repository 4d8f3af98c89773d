// The decisions the compiler takes without a message, as a watching tool is told of them:
// which, on which line of which pass, and over which bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/source_reader.h"
#include "walk/watch.h"

namespace wdc {
namespace {

const char* NameOf(Decision d) {
  switch (d) {
    case Decision::kCommentInWord:
      return "comment-in-word";
    case Decision::kZeroEndsText:
      return "zero-ends-text";
    case Decision::kKeywordCut:
      return "keyword-cut";
    case Decision::kTextAfterArgument:
      return "text-after-argument";
    case Decision::kNumberTrailing:
      return "number-trailing";
    case Decision::kWidthWrapped:
      return "width-wrapped";
    case Decision::kEscapeOutOfRange:
      return "escape-out-of-range";
    case Decision::kWidthZero:
      return "width-zero";
    case Decision::kWidthScaleDefault:
      return "width-scale-default";
    case Decision::kStyleWidthDefault:
      return "style-width-default";
    case Decision::kCommandReplaced:
      return "command-replaced";
    case Decision::kCount:
      break;
  }
  return "?";
}

// Records each decision as "pass.line name begin-end", and nothing of the errors.
struct Recorder final : WalkObserver, DiagnosticSink {
  const SourceReader* reader = nullptr;
  int pass = 0;
  std::vector<std::string> seen;
  void walkStarted(const SourceReader& r) override { reader = &r; }
  void passStarted(int p) override { pass = p; }
  void decisionTaken(Decision d, LineSpan span) override {
    seen.push_back(std::to_string(pass) + "." + std::to_string(reader->lineNumber()) + " " +
                   NameOf(d) + " " + std::to_string(span.begin) + "-" + std::to_string(span.end));
  }
  void receive(const Diagnostic&) override {}
};

std::vector<std::string> Decisions(const std::string& source) {
  Recorder r;
  WatchCompilation(source, r, r);
  return r.seen;
}

const std::string kLongWord(40, 'K');

TEST(WalkDecisions, EachSilentDecisionIsTold) {
  struct Case {
    const char* label;
    std::string source;
    std::vector<std::string> decisions;
  };
  const Case cases[] = {
      {"a comment inside a word, read by both passes",
       "COMMANDS\n    RESET <27>!x\nEND_COMMANDS\n",
       {"1.2 comment-in-word 14-15", "2.2 comment-in-word 14-15"}},
      {"a comment after a blank is no decision", "COMMANDS\n    RESET <27> !x\nEND_COMMANDS\n", {}},
      {"a zero byte ends the text",
       std::string("COMMANDS\n    RESET A\0B\nEND_COMMANDS\n", 35),
       {"1.2 zero-ends-text 11-13", "2.2 zero-ends-text 11-13"}},
      {"a keyword past 31 characters",
       "COMMANDS\n" + kLongWord + "\nEND_COMMANDS\n",
       {"1.2 keyword-cut 31-40", "2.2 keyword-cut 31-40"}},
      {"text after the argument, told where the statement is read",
       "COMMANDS\n    RESET \"A\" more  \nEND_COMMANDS x y\n",
       {"2.2 text-after-argument 14-18", "2.3 text-after-argument 15-16"}},
      {"characters after numbers",
       "COMMANDS\n FLAGS 1fz\nEND_COMMANDS\nWIDTHS W\n 65x:30y 66:+7\nEND_WIDTHS\n"
       "MODEL\n MIN_X 300dpi\nEND_MODEL\n",
       {"1.2 number-trailing 9-10", "2.5 number-trailing 3-4", "2.5 number-trailing 7-8",
        "2.8 number-trailing 10-13"}},
      {"a monospaced width past 255, and the widths a FONT block leaves to the plain one",
       "TYPEFACE T\n FONT\n  WIDTH 300\n  WIDTH_BOLD 7\nEND_FONT\nEND_TYPEFACE\n",
       {"2.3 width-wrapped 8-11", "2.5 style-width-default 0-0", "2.5 style-width-default 0-0"}},
      {"a width table scales by at least 1",
       "WIDTHS W\n 65:1\nEND_WIDTHS\nTYPEFACE T\n PROPORTIONAL\n FONT\n  WIDTH W\n"
       "  WIDTH_BOLD W\n  WIDTH_ITALIC W\n  WIDTH_BOLD_ITALIC W\nEND_FONT\nEND_TYPEFACE\n",
       {"2.7 width-scale-default 8-9"}},
      {"escapes that are no byte, in the text they are decoded from",
       "COMMANDS\n RESET <300>A<x>\nEND_COMMANDS\nTRANSLATES T\n 65:\"<-1>\"\n"
       "END_TRANSLATES\n",
       {"2.2 escape-out-of-range 0-5", "2.2 escape-out-of-range 6-9",
        "2.5 escape-out-of-range 0-4"}},
      {"a width of 0, and a command given again",
       "WIDTHS W\n 65:0 65:2\nEND_WIDTHS\nCOMMANDS\n RESET A\n RESET B\nEND_COMMANDS\n",
       {"2.2 width-zero 4-5", "2.6 command-replaced 1-6"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decisions(c.source), c.decisions) << c.label;
}

// Records each pair as the tool sees it when told of it: its texts, offsets and values,
// the item the reader marked, and the line's bytes from `from` on as the scanners left
// them ("|" for a zero byte), with the decisions in between.
struct PairRecorder final : WalkObserver, DiagnosticSink {
  const SourceReader* reader = nullptr;
  size_t from = 0;
  std::vector<std::string> seen;
  void walkStarted(const SourceReader& r) override { reader = &r; }
  void pairRead(BlockKind, const TablePair& p) override {
    const SourceReader::Spans& s = reader->spans();
    if (p.codeAt < from) return;
    std::string line(reader->lineText() + from, s.lineEnd - s.lineStart - from);
    for (char& ch : line) ch = ch == 0 ? '|' : ch;
    seen.push_back(std::string(p.code) + "@" + std::to_string(p.codeAt) + "=" +
                   std::to_string(p.codeValue) + " " + (p.value ? p.value : "-") + "@" +
                   std::to_string(p.valueAt) + (p.repeated ? " repeated" : "") + " item " +
                   std::to_string(s.itemStart) + "-" + std::to_string(s.itemEnd) + " [" + line +
                   "]");
  }
  void decisionTaken(Decision d, LineSpan span) override {
    seen.push_back(std::string(NameOf(d)) + " " + std::to_string(span.begin) + "-" +
                   std::to_string(span.end));
  }
  void receive(const Diagnostic& d) override {
    seen.push_back("error " + std::to_string(static_cast<int>(d.message.id)));
  }
};

// Pairs of the common form are read by a scan of their own; a first pair of another form
// ("+1") sends the whole line through the exact scanners. What the tool is told of the
// pairs after the first must not tell the two apart.
TEST(WalkPairs, CommonPairsAreToldAsTheExactScannersTellThem) {
  const std::string kPairs[] = {
      "2:0 3:7\t4 :  255  5:\t9",
      "2:0 2:1 3:4 3:5 6:7",  // a width of 0 given again; a code repeated ends the line
      "2:300 3:4",            // out of range: read by the exact scanners in both
      "12:34x 5:6",
  };
  for (const char* table : {"WIDTHS", "TRANSLATES"}) {
    for (const std::string& pairs : kPairs) {
      auto told = [&](const char* first) {
        PairRecorder r;
        r.from = 5;
        std::string source =
            std::string(table) + " T\n " + first + " " + pairs + "\nEND_" + table + "\n";
        WatchCompilation(source, r, r);
        return r.seen;
      };
      std::vector<std::string> common = told("01:5");
      EXPECT_EQ(common, told("+1:5")) << table << " " << pairs;
      EXPECT_FALSE(common.empty()) << table << " " << pairs;
    }
  }
}

// With nothing watching, the same source gives the same driver: the test of that is every
// end-to-end case, which runs without an observer.

}  // namespace
}  // namespace wdc
