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

  // A forward reference: the typeface names a WIDTHS block further down.
  cases.push_back(
      {"record_numbers_in_source_order",
       lines({
           "COMMANDS", "END_COMMANDS", "TYPEFACE A", "NAME A",    "TYPE COURIER", "PROPORTIONAL",
           "FONT",     "HEIGHT 100",   "WIDTH W",    "COMMAND C", "END_FONT",     "END_TYPEFACE",
           "WIDTHS W", "END_WIDTHS",   "MODEL",      "NAME ONE",  "NAME TWO",     "NAME THREE",
           "MIN_X 1",  "MIN_Y 1",      "TYPEFACE A", "END_MODEL",
       }),
       {},
       driverFile({
           headerRecord(0, {{5, "ONE"}, {5, "TWO"}, {5, "THREE"}}),
           commandsRecord({}, {text("C")}),
           typefaceRecord({.name = "A",
                           .flags = 0x0001,
                           .fonts = {{.height = 100, .widthScale = 1, .width = 4, .command = 22}}}),
           widthTable({}),
           modelRecord(1, 1, 0, 0, 0, {3}),
       })});

  // The second block keeps its record; the name goes on meaning the first.
  cases.push_back(
      {"symbol_shared_by_two_kinds",
       lines({"TRANSLATES A", "END_TRANSLATES", "WIDTHS A", "END_WIDTHS", "MODEL", "NAME M",
              "MIN_X 1", "MIN_Y 1", "TYPEFACE A,B", "END_MODEL", "TRANSLATES B", "END_TRANSLATES"}),
       {err(3, "Symbol A already defined")},
       std::nullopt});

  cases.push_back({"empty_block_names",
                   lines({"TRANSLATES", "END_TRANSLATES", "WIDTHS \"\"", "END_WIDTHS"}),
                   {err(3, "Symbol  already defined")},
                   std::nullopt});

  cases.push_back(
      {"percent_signs_in_a_name_are_printed_unchanged",
       lines({"TRANSLATES \"%s%d\"", "END_TRANSLATES", "TRANSLATES \"%s%d\"", "END_TRANSLATES"}),
       {err(3, "Symbol %s%d already defined")},
       std::nullopt});

  cases.push_back({"quoted_names_keep_their_case",
                   lines({"TRANSLATES \"low\"", "END_TRANSLATES", "MODEL", "NAME M", "MIN_X 1",
                          "MIN_Y 1", "TYPEFACE low", "END_MODEL", "MODEL", "NAME N", "MIN_X 1",
                          "MIN_Y 1", "TYPEFACE \"low\"", "END_MODEL"}),
                   {err(7, "Illegal TYPEFACE")},
                   std::nullopt});

  {
    const std::string name32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    cases.push_back({"symbol_name_of_32_characters",
                     lines({"TRANSLATES " + name32, "END_TRANSLATES", "MODEL", "NAME M", "MIN_X 1",
                            "MIN_Y 1", "TYPEFACE " + name32, "END_MODEL"}),
                     {},
                     driverFile({headerRecord(0, {{3, "M"}}), translateRecord({}),
                                 modelRecord(1, 1, 0, 0, 0, {2})})});
    cases.push_back({"symbol_name_of_33_characters",
                     lines({"TRANSLATES " + name32 + "6", "END_TRANSLATES"}),
                     {err(1, "Symbol name too long")},
                     std::nullopt});
    // The first 32 characters match the stored name, which must not be enough.
    cases.push_back({"symbol_reference_longer_than_32_characters",
                     lines({"TRANSLATES " + name32, "END_TRANSLATES", "MODEL", "NAME M", "MIN_X 1",
                            "MIN_Y 1", "TYPEFACE " + name32 + "6", "END_MODEL"}),
                     {err(7, "Illegal TYPEFACE")},
                     std::nullopt});
  }

  // The MODEL block runs over the later blocks, which the first pass never opens.
  cases.push_back({"closing_line_missing_in_the_middle",
                   lines({"MODEL", "NAME M", "MIN_X 1", "MIN_Y 1", "TYPEFACE X", "COMMANDS",
                          "END_COMMANDS", "TRANSLATES X", "END_TRANSLATES"}),
                   {
                       err(10, "Missing END_MODEL"),
                       err(5, "Illegal TYPEFACE"),
                       err(6, "Illegal command COMMANDS"),
                       err(7, "Illegal command END_COMMANDS"),
                       err(8, "Illegal command TRANSLATES"),
                       err(9, "Illegal command END_TRANSLATES"),
                   },
                   std::nullopt});

  cases.push_back({"stray_lines_at_the_top_level",
                   lines({"END_MODEL", "FONT", "COMMANDS", "END_COMMANDS", "name x"}),
                   {
                       err(1, "Illegal command END_MODEL"),
                       err(2, "Illegal command FONT"),
                       err(5, "Illegal command NAME"),
                   },
                   std::nullopt});

  // First-pass messages come first; the second pass counts its lines from 1 again.
  cases.push_back({"messages_of_both_passes",
                   lines({"COMMANDS", "FLAGS G", "BOGUS", "END_COMMANDS", "WHAT"}),
                   {
                       err(2, "Illegal FLAGS,G"),
                       err(3, "Illegal command BOGUS"),
                       err(5, "Illegal command WHAT"),
                   },
                   std::nullopt});

  // LF CR is one line end, CR CR and LF LF are two.
  cases.push_back({"line_ends",
                   "COMMANDS\n\rRESET A\r\rBOLD_ON B\n\nEND_COMMANDS\r\nXYZ\r\n",
                   {err(7, "Illegal command XYZ")},
                   std::nullopt});

  // A Ctrl-Z that starts a line is a character of it; one that ends the file ends a line.
  cases.push_back({"ctrl_z",
                   "COMMANDS\r\n\x1aRESET A\r\nEND_COMMANDS\x1a",
                   {err(2, "Illegal command \x1aRESET")},
                   std::nullopt});

  cases.push_back({"last_line_without_line_end_is_lost",
                   "COMMANDS\r\nRESET A\r\nEND_COMMANDS",
                   {err(3, "Missing END_COMMANDS")},
                   std::nullopt});

  cases.push_back({"ctrl_z_after_the_last_line_delivers_it",
                   "COMMANDS\r\nRESET A\r\nEND_COMMANDS\x1a",
                   {},
                   driverFile({kEmptyHeader, commandsRecord({{0, text("A")}})})});

  // A line of 300 characters keeps its first 256: the command is cut to 250 bytes.
  cases.push_back(
      {"overlong_line_is_cut",
       lines({"COMMANDS", "RESET " + repeat("A", 294), "BOLD_ON B", "END_COMMANDS"}),
       {},
       driverFile({kEmptyHeader, commandsRecord({{0, text(repeat("A", 250))}, {6, text("B")}})})});

  cases.push_back({"long_keyword_is_cut_to_31_characters",
                   lines({"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"}),
                   {err(1, "Illegal command ABCDEFGHIJKLMNOPQRSTUVWXYZ01234")},
                   std::nullopt});

  // Code page 850 letters fold to plain capitals: \x90 is E with acute, \x87 c with cedilla.
  cases.push_back({"accented_keywords_fold",
                   lines({"\x87ommands", "\x90ND_COMMANDS"}),
                   {},
                   driverFile({kEmptyHeader, commandsRecord({})})});

  // Ten lines of 102 bytes put the CR of line 11 at offset 1023 and its LF at 1024.
  {
    std::vector<std::string> source(10, "!" + repeat("-", 99));
    source.push_back("!BC");
    source.push_back("XYZ");
    cases.push_back({"line_end_split_between_two_fills",
                     lines(source),
                     {err(12, "Illegal command XYZ")},
                     std::nullopt});
  }

  // A line that starts with "!" is empty even with a double quote after it.
  cases.push_back(
      {"comment_line_with_a_double_quote",
       lines({"! \"COMMANDS\"", "COMMANDS", "RESET \"a\" ! kept, then ignored", "END_COMMANDS"}),
       {},
       driverFile({kEmptyHeader, commandsRecord({{0, text("a")}})})});

  // The line number is printed true past 65535.
  {
    std::string source;
    for (int i = 0; i < 65536; ++i) source += "\r\n";
    source += "XYZ\r\n";
    cases.push_back(
        {"line_number_past_65535", source, {err(65537, "Illegal command XYZ")}, std::nullopt});
  }

  return cases;
}

}  // namespace wdc::test
