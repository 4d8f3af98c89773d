// Lint's errors are the compiler's messages, line for line, over many sources; sound sources
// draw no warning.
#include <gtest/gtest.h>

#include <algorithm>

#include "lint/lint.h"
#include "lint/lint_command.h"
#include "test_sources.h"

namespace wdc::lint {
namespace {

using test::NamedSource;

// The compiler's errors in the order lint gives them: by line, one line's in their order.
std::vector<std::pair<uint32_t, std::string>> ExpectedErrors(const std::string& bytes) {
  auto errors = test::WdcErrors(test::RunWdc(bytes).console);
  std::stable_sort(errors.begin(), errors.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return errors;
}

void ExpectSameErrors(const std::vector<NamedSource>& sources) {
  for (const NamedSource& s : sources) {
    std::vector<std::pair<uint32_t, std::string>> lint;
    for (const Finding& f : LintSource("PRN.WD", s.bytes)) {
      if (f.severity == Severity::kError) lint.emplace_back(f.where.line, f.text);
    }
    EXPECT_EQ(lint, ExpectedErrors(s.bytes)) << s.name;
  }
}

TEST(Differential, EndToEndCases) {
  std::vector<NamedSource> sources = test::EndToEndSources(false);
  ASSERT_GT(sources.size(), 50u);
  ExpectSameErrors(sources);
}

TEST(Differential, GeneratedSources) { ExpectSameErrors(test::GeneratedSources(1, 1000)); }

TEST(Differential, MutatedSources) { ExpectSameErrors(test::MutatedSources(3000)); }

// Every finding of every source stays within its line and names a known warning.
TEST(Differential, FindingsAreWellFormed) {
  std::vector<NamedSource> sources = test::MutatedSources(1500);
  for (const NamedSource& s : sources) {
    for (const Finding& f : LintSource("PRN.WD", s.bytes)) {
      EXPECT_GE(f.where.line, 1u) << s.name << ": " << f.text;
      if (f.where.column != 0 && f.where.endColumn != 0) {
        EXPECT_GE(f.where.endColumn, f.where.column) << s.name << ": " << f.text;
      }
      if (f.severity == Severity::kWarning) {
        bool known = std::any_of(Warnings().begin(), Warnings().end(),
                                 [&](const WarningInfo& w) { return f.name == w.name; });
        EXPECT_TRUE(known) << f.name;
      }
    }
  }
}

void ExpectNoWarning(const std::vector<NamedSource>& sources) {
  for (const NamedSource& s : sources) {
    for (const Finding& f : LintSource("PRN.WD", s.bytes)) {
      EXPECT_NE(f.severity, Severity::kWarning) << s.name << "\n" << FormatFinding(s.name, f);
    }
  }
}

TEST(Silent, OnTheExamples) {
  std::vector<NamedSource> sources = test::ExampleSources();
  ASSERT_GE(sources.size(), 3u);
  ExpectNoWarning(sources);
}

TEST(Silent, OnEveryCleanEndToEndSource) {
  std::vector<NamedSource> sources = test::EndToEndSources(true);
  ASSERT_GT(sources.size(), 10u);
  ExpectNoWarning(sources);
}

}  // namespace
}  // namespace wdc::lint
