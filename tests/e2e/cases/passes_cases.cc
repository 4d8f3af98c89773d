// Cases of the two passes: record numbering, top-level lines, line reading and line numbers.
#include "e2e/cases/case_groups.h"

namespace wdc::test {
namespace {

const Bytes kEmptyHeader = headerRecord(0, {});

}  // namespace

std::vector<CompileCase> PassesCases() {
  std::vector<CompileCase> cases;

  // The road of one source: every kind of reference resolved across blocks.
  cases.push_back(
      {"road_of_one_source",
       lines({
           "COMMANDS",           "END_COMMANDS",
           "WIDTHS W",           "65:10 66:12",
           "END_WIDTHS",         "TYPEFACE A",
           "NAME Alpha",         "TYPE COURIER",
           "PROPORTIONAL",       "FONT",
           "HEIGHT 120",         "WIDTH W",
           "COMMAND <27>(s1P",   "END_FONT",
           "END_TYPEFACE",       "MODEL",
           "NAME \"Model One\"", "NAME \"Model Two\"",
           "MIN_X 300",          "MIN_Y 300",
           "TYPEFACE A",         "END_MODEL",
       }),
       {},
       driverFile({
           headerRecord(0, {{5, "Model One"}, {5, "Model Two"}}),
           commandsRecord({}, {cat({Bytes{27}, text("(S1P")})}),
           widthTable({{65, 10}, {66, 12}}),
           typefaceRecord({.name = "ALPHA",
                           .flags = 0x0001,
                           .fonts = {{.height = 120, .widthScale = 1, .width = 3, .command = 22}}}),
           modelRecord(300, 300, 0, 0, 0, {4}),
       })});

  cases.push_back({"empty_source", "", {}, driverFile({kEmptyHeader})});

  cases.push_back({"comments_and_blank_lines_only",
                   lines({"! a driver without blocks", "", "   \t ", "  ! indented comment"}),
                   {},
                   driverFile({kEmptyHeader})});

  cases.push_back({"unknown_top_level_keyword",
                   lines({"! comment", "", "xyz abc", "COMMANDS", "END_COMMANDS"}),
                   {err(3, "Illegal command XYZ")},
                   std::nullopt});

  return cases;
}

}  // namespace wdc::test
