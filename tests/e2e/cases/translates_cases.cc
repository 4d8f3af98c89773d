// Cases of TRANSLATES blocks: translation pairs, strings and the size of the table.
#include "e2e/cases/case_groups.h"

namespace wdc::test {
namespace {

// Supplies cases whose sources hold one TRANSLATES block of code:value pairs, with either the
// expected record or the expected messages. A value is a number or a quoted string, and the
// entries keep their source order. FullTableSource builds the source for the two cases at the size
// limit, whose expected data depends on its exact layout.
const Bytes kEmptyHeader = headerRecord(0, {});

// 340 one-byte entries in 34 lines, then the extra lines.
std::string FullTableSource(const std::vector<std::string>& extra) {
  std::vector<std::string> source{"TRANSLATES T"};
  for (int row = 0; row < 34; ++row) {
    std::string line;
    // The subtraction is a remainder by 256, since a code must not exceed 255: entry 300 gives 300
    // - 256 = 44. Codes 0 to 83 thus occur twice, and each occurrence takes an entry of its own.
    for (int i = 0; i < 10; ++i)
      line += std::to_string(row * 10 + i - (row * 10 + i) / 256 * 256) + ":1 ";
    source.push_back(line);
  }
  for (const std::string& line : extra) source.push_back(line);
  source.push_back("END_TRANSLATES");
  return lines(source);
}

}  // namespace

std::vector<CompileCase> TranslatesCases() {
  std::vector<CompileCase> cases;

  // Written out by hand: the count, then L, the code and the output bytes of each entry.
  cases.push_back({"translates_number_and_string",
                   lines({"TRANSLATES T", "65:66 66:\"<27>B\"", "END_TRANSLATES"}),
                   {},
                   driverFile({kEmptyHeader, Bytes{2, 0, 2, 65, 66, 3, 66, 27, 66}})});

  // A repeated code keeps both entries, and an empty string gives an entry without output bytes.
  // The backslash is a plain character, so the quote after it closes the string. A string left
  // open runs to the end of its line and swallows "204:5". The closing keyword matches in small
  // letters and with a word after it.
  cases.push_back({"translates_strings_and_values",
                   lines({
                       "TRANSLATES T",
                       "  200:\"a b\"  201:\"\" 65:7 65 : 8",
                       "202:\"<0>x\\\"",
                       "205:6 ! the comment goes",
                       "206:\"a!b\" 207:+9",
                       "  ! a comment line",
                       "",
                       "203:\"no end 204:5",
                       "end_translates trailing",
                   }),
                   {},
                   driverFile({kEmptyHeader, translateRecord({{200, text("a b")},
                                                              {201, {}},
                                                              {65, {7}},
                                                              {65, {8}},
                                                              {202, Bytes{0, 'x', '\\'}},
                                                              {205, {6}},
                                                              {206, text("a!b")},
                                                              {207, {9}},
                                                              {203, text("no end 204:5")}})})});

  // An empty table is still a record: just its two-byte count, low byte first.
  cases.push_back({"translates_empty_block",
                   lines({"TRANSLATES T", "   ", "END_TRANSLATES"}),
                   {},
                   driverFile({kEmptyHeader, Bytes{0, 0}})});

  cases.push_back(
      {"translates_bad_values",
       lines({"TRANSLATES T", "300:1 -1:2 65:x 66: \"A\"", "67:\"<27\"", "END_TRANSLATES"}),
       {
           err(2, "Illegal translate value in translate table"),
           err(2, "Illegal translate value in translate table"),
           err(2, "Illegal translate value in translate table"),
           err(2, "Illegal translate value in translate table"),
           err(3, "Missing > terminator"),
       },
       std::nullopt});

  // The 66 has no colon, and the block is given up there. The lines after it are read at the top
  // level, where even END_TRANSLATES is an illegal command.
  cases.push_back({"translates_missing_delimiter_ends_the_block",
                   lines({"TRANSLATES T", "65:1 66", "67:2", "END_TRANSLATES"}),
                   {
                       err(2, "Missing delimiter"),
                       err(3, "Illegal command 67:2"),
                       err(4, "Illegal command END_TRANSLATES"),
                   },
                   std::nullopt});

  // A double quote before the "!" keeps the comment on the line, and the pairs reach it.
  cases.push_back({"translates_comment_after_a_string_is_scanned",
                   lines({"TRANSLATES T", "65:\"a\" ! note", "66:1", "END_TRANSLATES"}),
                   {
                       err(2, "Missing delimiter"),
                       err(3, "Illegal command 66:1"),
                       err(4, "Illegal command END_TRANSLATES"),
                   },
                   std::nullopt});

  cases.push_back({"translates_unclosed_block",
                   lines({"TRANSLATES T", "65:1"}),
                   {err(3, "Missing END_TRANSLATES")},
                   std::nullopt});

  // 340 entries of three bytes and one of two fill the record to its 1024 bytes.
  {
    // The sum is 2 bytes of count + 340 * 3 + 2 = 1024. An entry is a length byte, the code and
    // the output bytes, so one with an empty string takes two.
    std::vector<Translation> entries;
    // The codes must match those of FullTableSource. The cast is required because braces do not
    // allow narrowing an int.
    for (int i = 0; i < 340; ++i) entries.push_back({static_cast<uint8_t>(i % 256), {1}});
    entries.push_back({100, {}});
    cases.push_back({"translates_table_fills_the_record",
                     FullTableSource({"100:\"\""}),
                     {},
                     driverFile({kEmptyHeader, translateRecord(entries)})});
  }

  // Reported once; the later pairs are dropped, but their lines are still read.
  cases.push_back(
      {"translates_table_too_long",
       FullTableSource({"100:\"\" 101:\"\" 102:1", "103:1 x:1"}),
       {err(36, "Translate table too long"), err(37, "Illegal translate value in translate table")},
       std::nullopt});

  return cases;
}

}  // namespace wdc::test
