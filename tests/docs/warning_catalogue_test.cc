// Runs every example of the warning catalogue through the linter and holds the catalogue to
// the linter's list of warnings.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "catalogue.h"
#include "lint/decisions.h"
#include "lint/lint.h"
#include "wdr/lint_run.h"

namespace wdc::docs {
namespace {

const std::string kSourceDir = WDC_SOURCE_DIR;
constexpr const char* kSection = "## 7. Warning catalogue";
constexpr const char* kPrompt = "$ wdr lint";

const Catalogue& TheCatalogue() {
  static const Catalogue cat =
      ParseCatalogue(ReadFile(kSourceDir + "/docs/language.md"), kSection, kPrompt);
  return cat;
}

TEST(WarningCatalogue, IsWellFormed) {
  for (const std::string& problem : TheCatalogue().problems) ADD_FAILURE() << problem;
  EXPECT_FALSE(TheCatalogue().examples.empty());
}

// One entry for each warning the linter knows, in its order, and none for a name it does
// not know.
TEST(WarningCatalogue, HasAnEntryForEveryWarning) {
  std::vector<std::string> names;
  for (const lint::WarningInfo& w : lint::Warnings()) names.push_back(w.name);
  EXPECT_EQ(TheCatalogue().headings, names);
}

// Each entry shows its warning firing, and the fixed source drawing nothing at all.
TEST(WarningCatalogue, EachEntryFiresAndShowsItsFixSilent) {
  for (const std::string& heading : TheCatalogue().headings) {
    bool fires = false, silent = false;
    for (const Example& e : TheCatalogue().examples) {
      if (e.heading != heading) continue;
      for (const std::string& line : e.expected) {
        fires |= line.find("[-W" + heading + "]") != std::string::npos;
      }
      silent |= e.hasSource && e.expected.empty();
    }
    EXPECT_TRUE(fires) << heading << ": no example shows the warning";
    EXPECT_TRUE(silent) << heading << ": no example shows a fixed source";
  }
}

// The table of the compiler's silent decisions lists each decision of the walk, in order,
// with the warning that reports it, or "none" and the reason.
TEST(DecisionTable, ListsEveryDecisionWithItsWarningOrReason) {
  std::string text = ReadFile(kSourceDir + "/docs/language.md");
  size_t section = text.find("## 8. Decisions without a message");
  ASSERT_NE(section, std::string::npos);
  std::istringstream lines(text.substr(section));
  std::vector<std::pair<std::string, std::string>> rows;  // decision, what reports it
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    size_t nameEnd = line.find('`', 3);
    size_t lastBar = line.rfind(" | ");
    rows.emplace_back(line.substr(3, nameEnd - 3), line.substr(lastBar + 3));
  }
  std::span<const lint::DecisionRule> rules = lint::DecisionRules();
  ASSERT_EQ(rows.size(), rules.size());
  for (size_t i = 0; i < rules.size(); ++i) {
    EXPECT_EQ(rows[i].first, rules[i].name);
    if (rules[i].warning != nullptr) {
      EXPECT_EQ(rows[i].second.rfind("`" + std::string(rules[i].warning) + "`", 0), 0u)
          << rows[i].first << " is reported by " << rules[i].warning;
    } else {
      EXPECT_EQ(rows[i].second.rfind("none: ", 0), 0u) << rows[i].first << " is silent";
    }
  }
}

}  // namespace

void PrintTo(const Example& e, std::ostream* os);

namespace {

class WarningExample : public ::testing::TestWithParam<Example> {};

TEST_P(WarningExample, PrintsWhatTheDocumentShows) {
  const Example& e = GetParam();
  SCOPED_TRACE("docs/language.md:" + std::to_string(e.line) + " (" + e.heading + ")");
  ASSERT_TRUE(e.hasSource);
  std::string source = e.source;
  if (e.settings.count("nolineend") != 0 && source.size() >= 2) source.resize(source.size() - 2);
  // Bytes a page cannot show are written \xHH.
  if (e.settings.count("escapes") != 0) {
    std::string bytes;
    for (size_t i = 0; i < source.size(); ++i) {
      if (source.compare(i, 2, "\\x") == 0 && i + 4 <= source.size()) {
        bytes += static_cast<char>(std::stoi(source.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        bytes += source[i];
      }
    }
    source = bytes;
  }

  // The words after "wdr lint": -W options, then the file.
  wdr::LintCommandArgs args;
  std::istringstream words(e.commandTail);
  for (std::string w; words >> w;) {
    std::string why;
    if (w.rfind("-W", 0) == 0) {
      ASSERT_TRUE(wdr::ApplyWarningOption(w.substr(2), &args, &why)) << why;
    } else {
      EXPECT_EQ(w, "TEST.WD");
    }
  }
  std::string printed;
  for (const lint::Finding& f : lint::LintSource("TEST.WD", source, args.options)) {
    printed += wdr::FormatFinding("TEST.WD", f, args.warningsAreErrors);
  }
  std::string expected;
  for (const std::string& line : e.expected) expected += line + "\n";
  EXPECT_EQ(printed, expected);
}

std::string ExampleName(const ::testing::TestParamInfo<Example>& param) {
  std::string name;
  for (char c : param.param.heading) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name + "_line" + std::to_string(param.param.line);
}

INSTANTIATE_TEST_SUITE_P(Docs, WarningExample, ::testing::ValuesIn(TheCatalogue().examples),
                         ExampleName);

}  // namespace
}  // namespace wdc::docs
