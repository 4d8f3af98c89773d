// A walk no tool watches reads table lines by shortcuts of its own; the errors it reports,
// with their lines and spans, must be those of the watched walk on every form of pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile/compilation.h"
#include "hosts/view_platform.h"
#include "source/walk_observer.h"

namespace wdc {
namespace {

struct Errors final : DiagnosticSink {
  std::vector<std::string> seen;
  void receive(const Diagnostic& d) override {
    seen.push_back(std::to_string(static_cast<int>(d.message.id)) + " line " +
                   std::to_string(d.line) + " at " + std::to_string(d.span.begin) + "-" +
                   std::to_string(d.span.end));
  }
};

struct Silent final : WalkObserver {};
// One that takes plain table lines whole, which the walk then reads by a shortcut of its own.
struct TakesLinesWhole final : WalkObserver {
  bool wantsPairLines() override { return true; }
};

enum class Watch { kNone, kEveryPair, kLinesWhole };

std::vector<std::string> ErrorsOf(const std::string& source, Watch watch) {
  ViewPlatform platform(source);
  Errors errors;
  Diagnostics diagnostics(errors);
  Compilation c(platform, diagnostics);
  Silent silent;
  TakesLinesWhole whole;
  if (watch == Watch::kEveryPair) c.setObserver(&silent);
  if (watch == Watch::kLinesWhole) c.setObserver(&whole);
  c.reader.open("PRN.WD");
  FileHandle output = kNoFile;
  platform.createOutput("PRN.WDR", c.reader.file(), &output);
  c.writer.setOutput(output);
  CompileSource(c);
  c.reader.close();
  return errors.seen;
}

TEST(UnwatchedWalk, ReportsAsTheWatchedOne) {
  const char* kTables[] = {
      // widths: repeated codes after quick pairs, codes and widths out of range or signed,
      // text after a number, a missing colon ending the block
      ("WIDTHS w\r\n1:2 3:4 1:5\r\n 7 : 9\t8:9 300:1 4:256 +5:1 6:-1\r\n9:1x 10:0010 11: 12\r\n"
       "12:1 13 14:1\r\nend_widths\r\n"),
      "WIDTHS w\n20:1\n\n  ! comment\n21:\n20:2\nEND_WIDTHS! closed\n",
      // plain lines taken whole among others: a repeat on a later line, widths of 0 given
      // again, the check of widths that must agree after the block
      "WIDTHS w\n7:1 14:2 9:3\n40:0 41:5\n40:6 41:7\n\t\n15:4 7:9\nEND_WIDTHS\n",
      "WIDTHS w\n30:1\x1a\r31:2\n\rEND_WIDTHSX\nEND_WIDTHS\n",
      // translations: quoted values, a blank before a quote, bytes out of range, full lines
      "TRANSLATES t\n1:2 3:\"ab<7>\" 4: \"x\" 5:300 -1:2\n6:7 8\nEND_TRANSLATES\n",
      "TRANSLATES t\n1:2 3:4\nEND_TRANSLATES extra\nWIDTHS v\n1:2\n",
  };
  for (const char* tables : kTables) {
    std::string source = std::string("COMMANDS\nEND_COMMANDS\n") + tables;
    EXPECT_EQ(ErrorsOf(source, Watch::kNone), ErrorsOf(source, Watch::kEveryPair)) << tables;
    EXPECT_EQ(ErrorsOf(source, Watch::kLinesWhole), ErrorsOf(source, Watch::kEveryPair)) << tables;
    EXPECT_FALSE(ErrorsOf(source, Watch::kEveryPair).empty()) << tables;
  }
}

}  // namespace
}  // namespace wdc
