// Lint's errors are the compiler's messages, line for line, over many sources; sound sources
// draw no warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "lint/lint.h"
#include "test_sources.h"
#include "wdr/lint_run.h"

namespace wdc::lint {
namespace {

using test::NamedSource;
using wdr::FormatFinding;

// Compares pairs of line number and text as vectors, so order and repeats count too. Lint's
// warnings are dropped first, and columns are not compared, as the pairs hold none.
void ExpectSameErrors(const std::vector<NamedSource>& sources) {
  for (const NamedSource& s : sources) {
    std::vector<std::pair<uint32_t, std::string>> lint;
    for (const Finding& f : LintSource("PRN.WD", s.bytes)) {
      if (f.severity == Severity::kError) lint.emplace_back(f.where.line, f.text);
    }
    EXPECT_EQ(lint, test::WdcErrors(test::CompileSource(s.bytes).console)) << s.name;
  }
}

TEST(Differential, EndToEndCases) {
  std::vector<NamedSource> sources = test::EndToEndSources(false);
  // An empty or shortened list would let the loop pass without testing much, so a lower bound on
  // its size comes first.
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
      // Lines count from 1, so a 0 here would mean a finding that was never given its place.
      EXPECT_GE(f.where.line, 1u) << s.name << ": " << f.text;
      // A 0 in either field stands for a column that is not given, so there is no range to check.
      // Otherwise the end may equal the start, which allows an empty range.
      if (f.where.column != 0 && f.where.endColumn != 0) {
        EXPECT_GE(f.where.endColumn, f.where.column) << s.name << ": " << f.text;
      }
      if (f.severity == Severity::kWarning) {
        // The name has to be in the table that Warnings() returns. Errors are left out of this
        // check, since they need not carry a name.
        bool known = std::any_of(Warnings().begin(), Warnings().end(),
                                 [&](const WarningInfo& w) { return f.name == w.name; });
        EXPECT_TRUE(known) << f.name;
      }
    }
  }
}

// Fails once for each warning and prints it in full, so that one run shows all the unwanted
// warnings of all the sources.
void ExpectNoWarning(const std::vector<NamedSource>& sources) {
  for (const NamedSource& s : sources) {
    for (const Finding& f : LintSource("PRN.WD", s.bytes)) {
      EXPECT_NE(f.severity, Severity::kWarning) << s.name << "\n" << FormatFinding(s.name, f);
    }
  }
}

TEST(Silent, OnTheExamples) {
  std::vector<NamedSource> sources = test::ExampleSources();
  // Guards against passing on an empty list when the examples are not found.
  ASSERT_GE(sources.size(), 3u);
  ExpectNoWarning(sources);
}

// The end-to-end cases that compile without error but lean on a trap on purpose, with the
// warnings each draws; every other clean case draws none.
const std::map<std::string, std::set<std::string>> kTrapCases = {
    {"commands_233_font_commands", {"duplicate-typeface-name"}},
    {"record_numbers_in_source_order", {"space-width"}},
    {"commands_byte_escapes", {"escape", "unquoted-folded"}},
    {"commands_hexadecimal_flags", {"trailing-characters", "undefined-flag"}},
    {"commands_last_value_wins_and_empty_argument_empties",
     {"duplicate-command", "ignored-argument"}},
    {"commands_no_break_space_is_a_blank", {"ignored-text"}},
    {"commands_quoting_folding_and_comments", {"ignored-text", "unquoted-folded"}},
    {"commands_two_blocks_share_flags_and_font_commands",
     {"empty-name", "ignored-argument", "undefined-flag"}},
    {"model_39_names_fill_the_header", {"wrong-block-kind"}},
    {"model_complete_block", {"ignored-argument", "wrong-block-kind"}},
    {"model_empty_pieces_find_the_empty_name",
     {"duplicate-typeface", "empty-name", "wrong-block-kind"}},
    {"model_longest_typeface_list", {"empty-name", "wrong-block-kind"}},
    {"model_names_of_two_blocks", {"duplicate-model", "unquoted-folded", "wrong-block-kind"}},
    {"model_values_and_flags", {"ignored-argument", "undefined-flag", "wrong-block-kind"}},
    {"overlong_line_is_cut", {"line-too-long"}},
    {"road_of_one_source", {"space-width", "unquoted-folded"}},
    {"symbol_name_of_32_characters", {"wrong-block-kind"}},
    {"translates_strings_and_values",
     {"duplicate-translation", "empty-translation", "ignored-argument", "unclosed-quote"}},
    {"translates_table_fills_the_record", {"duplicate-translation", "empty-translation"}},
    {"typeface_55_font_blocks", {"missing-commands-block"}},
    {"typeface_flags_line_makes_the_run_proportional",
     {"missing-commands-block", "wrong-block-kind"}},
    {"typeface_one_run_of_two_font_blocks",
     {"ignored-argument", "missing-commands-block", "width-wraps"}},
    {"typeface_proportional_width_tables",
     {"missing-commands-block", "space-width", "width-scale", "wrong-block-kind"}},
    {"typeface_size_counts", {"height-range", "missing-commands-block"}},
    {"typeface_two_runs_give_the_same_entries",
     {"ignored-argument", "missing-commands-block", "width-wraps"}},
    {"widths_forms_of_pairs", {"ignored-argument", "trailing-characters", "zero-width"}},
    {"writer_record_buffer_cleared_after_the_header", {"wrong-block-kind"}},
};

// Each source has to draw exactly its set from kTrapCases: a warning too many fails, and so does
// one that no longer comes. A new end-to-end case that draws warnings on purpose therefore needs
// an entry in the map.
TEST(Silent, OnEveryCleanEndToEndSourceButTheTraps) {
  std::vector<NamedSource> sources = test::EndToEndSources(true);
  ASSERT_GT(sources.size(), 10u);
  // Counts the sources found in the map, for the check after the loop.
  size_t traps = 0;
  for (const NamedSource& s : sources) {
    // A set, so a warning drawn several times by one source counts once:
    // "record_numbers_in_source_order" may draw space-width on many lines and still match.
    std::set<std::string> drawn;
    std::string listing;
    for (const Finding& f : LintSource("PRN.WD", s.bytes)) {
      if (f.severity != Severity::kWarning) continue;
      drawn.insert(f.name);
      // Kept only for the failure message, where it shows the place of each warning that the set
      // names.
      listing += FormatFinding(s.name, f);
    }
    auto trap = kTrapCases.find(s.name);
    // The comparison adds 1 for a source that has an entry and 0 for one that has none.
    traps += trap != kTrapCases.end();
    EXPECT_EQ(drawn, trap == kTrapCases.end() ? std::set<std::string>() : trap->second)
        << s.name << "\n"
        << listing;
  }
  // Without this, an entry whose source was renamed or dropped from the clean ones would stay in
  // the map unnoticed, as the loop goes over sources and not over entries. The sum fits only while
  // each entry is met once, so source names must be unique.
  EXPECT_EQ(traps, kTrapCases.size()) << "a trap case is gone or no longer clean";
}

}  // namespace
}  // namespace wdc::lint
