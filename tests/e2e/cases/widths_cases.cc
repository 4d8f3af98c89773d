// Cases of WIDTHS blocks: width pairs, the delta-coded table and the consistency checks.
#include "e2e/cases/case_groups.h"

namespace wdc::test {
namespace {

const Bytes kEmptyHeader = headerRecord(0, {});

}  // namespace

std::vector<CompileCase> WidthsCases() {
  std::vector<CompileCase> cases;

  // Written out by hand: 10, then +2, then -12 wrapped to 244.
  cases.push_back({"widths_two_widths_delta_coded",
                   lines({"WIDTHS W", "65:10 66:12", "END_WIDTHS"}),
                   {},
                   driverFile({kEmptyHeader, cat({zeros(65), Bytes{10, 2, 244}, zeros(188)})})});

  // Byte 68 may be given twice because its first width is 0, which does not count as given; the 9
  // then stands. The x in 67x is ignored, and END_WIDTHS is accepted in lower case with text after
  // it. Bytes 0 and 1 with widths 200 and 10 are coded as 200 and 10 - 200 = -190, wrapped to 66.
  cases.push_back(
      {"widths_forms_of_pairs",
       lines({
           "WIDTHS W",
           "65 : 30  66:+7\t67x:8",
           "    0:200 1:10 255:1 ! the comment goes",
           "  ! a comment line",
           "",
           "   ",
           "68:0 68:9",
           "end_widths and more text",
       }),
       {},
       driverFile(
           {kEmptyHeader,
            widthTable({{65, 30}, {66, 7}, {67, 8}, {0, 200}, {1, 10}, {255, 1}, {68, 9}})})});

  // Bytes 7 and 14 must have the width of byte 45, and bytes 9 and 15 that of byte 32. Both groups
  // agree here, so nothing is printed.
  cases.push_back({"widths_consistent_special_characters",
                   lines({"WIDTHS W", "45:5 7:5 14:5", "32:3 9:3 15:3", "END_WIDTHS"}),
                   {},
                   driverFile({kEmptyHeader,
                               widthTable({{45, 5}, {7, 5}, {14, 5}, {32, 3}, {9, 3}, {15, 3}})})});

  // A bad width is stored all the same and then counts as given.
  cases.push_back({"widths_bad_pairs",
                   lines({
                       "WIDTHS W",
                       "-1:5 256:5 70:7 x:3 71:9",
                       "72:256 73:abc 74:4",
                       "65:30 65:31 75:1",
                       "72:1 75:2",
                       "75:2",
                       "76:",
                       "END_WIDTHS",
                   }),
                   {
                       err(2, "Illegal byte number in width table"),
                       err(2, "Illegal byte number in width table"),
                       err(2, "Illegal byte number in width table"),
                       err(3, "Illegal byte number in width table"),
                       err(3, "Illegal byte number in width table"),
                       err(4, "Width of byte 65 already specified"),
                       err(5, "Width of byte 72 already specified"),
                       err(7, "Illegal byte number in width table"),
                   },
                   std::nullopt});

  cases.push_back({"widths_consistency_messages",
                   lines({"WIDTHS W", "45:5 32:3 9:3", "END_WIDTHS"}),
                   {
                       err(3, "Width of character 7 should be 5"),
                       err(3, "Width of character 14 should be 5"),
                       err(3, "Width of character 15 should be 3"),
                   },
                   std::nullopt});

  // Bytes 45 and 32 are not given, so the width to match is 0: the 4 and the 2 fail, the explicit
  // zeros pass.
  cases.push_back({"widths_consistency_of_a_given_width",
                   lines({"WIDTHS W", "7:4 9:2 14:0 15:0", "END_WIDTHS"}),
                   {
                       err(3, "Width of character 7 should be 0"),
                       err(3, "Width of character 9 should be 0"),
                   },
                   std::nullopt});

  // The block ends at the pair without colon; the top level reads the rest.
  cases.push_back({"widths_missing_delimiter_ends_the_block",
                   lines({
                       "WIDTHS W",
                       "45:2 66",
                       "67:12",
                       "END_WIDTHS",
                       "COMMANDS",
                       "END_COMMANDS",
                   }),
                   {
                       err(2, "Missing delimiter"),
                       err(2, "Width of character 7 should be 2"),
                       err(2, "Width of character 14 should be 2"),
                       err(3, "Illegal command 67:12"),
                       err(4, "Illegal command END_WIDTHS"),
                   },
                   std::nullopt});

  cases.push_back({"widths_unclosed_block",
                   lines({"WIDTHS W", "45:4"}),
                   {
                       err(3, "Missing END_WIDTHS"),
                       err(3, "Width of character 7 should be 4"),
                       err(3, "Width of character 14 should be 4"),
                   },
                   std::nullopt});

  return cases;
}

}  // namespace wdc::test
