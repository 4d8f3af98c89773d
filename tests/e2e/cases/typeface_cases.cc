// Cases of TYPEFACE blocks and their FONT runs: the typeface record and its font entries.
#include "e2e/cases/case_groups.h"

namespace wdc::test {
namespace {

// Supplies cases built round one TYPEFACE block each, with either the expected driver file or the
// expected messages. A FONT line opens a run, further FONT lines start new blocks within it, and
// END_FONT closes it. The flags known when a run is read decide whether its widths must be numbers
// or names of width tables. Small source builders feed the cases on runs and on the limit of font
// blocks, and the expected entries and line numbers depend on the lines they emit.
const Bytes kEmptyHeader = headerRecord(0, {});

// The two FONT blocks of the run cases, as source lines; `split` closes the run between them.
std::string TwoFontBlocks(bool split) {
  // The word after FONT has no effect on the expected record. The quotes round Roman keep its
  // small letters, whereas an unquoted name would be folded to capitals.
  std::vector<std::string> source{"TYPEFACE T", "NAME \"Roman\"", "TYPE TIMES_ROMAN",
                                  "SERIF",      "FONT ignored",   "HEIGHT 100",
                                  "WIDTH 10",   "COMMAND A"};
  // Without this line the next FONT itself ends the block before it, and the run goes on.
  if (split) source.push_back("END_FONT");
  // The values of this second block are picked for the expected record: a height range, a width
  // above 255 and a bold width of 0.
  for (const char* line :
       {"FONT", "HEIGHT 120", "HEIGHT_MAX 240", "HEIGHT_DELTA 20", "WIDTH 300", "WIDTH_BOLD 0",
        "WIDTH_ITALIC 13", "COMMAND B", "END_FONT", "END_TYPEFACE"}) {
    source.push_back(line);
  }
  return lines(source);
}

// A numeric width is stored times 256 and cut to 16 bits: 10 becomes 0x0A00, while 300 is 0x12C,
// so only 0x2C survives and gives 0x2C00. The size count is 1 for the first block plus 7 for 120
// to 240 in steps of 20. Font commands are numbered from 22 in source order. WIDTH_BOLD 0 gives
// the same entry as no bold width, so the member is left out; designated members must also keep
// their order of declaration.
const Bytes kTwoFontBlocksDriver = driverFile({
    kEmptyHeader,
    typefaceRecord({.name = "Roman",
                    .typeClass = 24,
                    .flags = 0x0004,
                    .sizeCount = 8,
                    .fonts = {{.height = 100, .width = 0x0A00, .command = 22},
                              {.height = 120,
                               .heightMax = 240,
                               .heightDelta = 20,
                               .width = 0x2C00,
                               .italic = 0x0D00,
                               .command = 23}}}),
});

// One typeface with `count` FONT blocks in one run; an extra line goes into the last block.
std::string ManyFontBlocks(int count, const std::string& lastBlockLine) {
  std::vector<std::string> source{"TYPEFACE T", "NAME T", "TYPE COURIER"};
  for (int i = 0; i < count; ++i) {
    source.push_back("FONT");
    // A height of its own for each block lets the expected entries show a lost or swapped block.
    source.push_back("HEIGHT " + std::to_string(100 + i));
    source.push_back("WIDTH 10");
    // The command texts must differ, since a font command defined twice is an error of its own.
    source.push_back("COMMAND F" + std::to_string(i));
  }
  if (!lastBlockLine.empty()) source.push_back(lastBlockLine);
  source.push_back("END_FONT");
  source.push_back("END_TYPEFACE");
  return lines(source);
}

}  // namespace

// Many sources here put several source lines on one row of code. When checking an expected line
// number, count the strings and not the rows.
std::vector<CompileCase> TypefaceCases() {
  std::vector<CompileCase> cases;

  // This case and the next share one expected file, so a change that treats a FONT line inside a
  // run differently from END_FONT plus FONT breaks one of them.
  cases.push_back(
      {"typeface_one_run_of_two_font_blocks", TwoFontBlocks(false), {}, kTwoFontBlocksDriver});
  cases.push_back(
      {"typeface_two_runs_give_the_same_entries", TwoFontBlocks(true), {}, kTwoFontBlocksDriver});

  // Width tables by name; WIDTH_SCALE becomes 1 only while it is 0 when a table is stored.
  cases.push_back(
      {"typeface_proportional_width_tables",
       lines({
           "WIDTHS W",       "32:5 9:5 15:5",
           "END_WIDTHS",     "WIDTHS V",
           "END_WIDTHS",     "TRANSLATES X",
           "END_TRANSLATES", "TYPEFACE P",
           "NAME P",         "TYPE OPTIONAL_SYA",
           "PROPORTIONAL",   "TRANSLATE X",
           "FONT",           "HEIGHT 120",
           "WIDTH W",        "WIDTH_BOLD V",
           "COMMAND <27>P",  "FONT",
           "WIDTH_SCALE 5",  "HEIGHT 100",
           "WIDTH V",        "COMMAND <27>Q",
           "FONT",           "HEIGHT 90",
           "WIDTH W",        "WIDTH_ITALIC X",
           "WIDTH_SCALE 0",  "COMMAND <27>R",
           "END_FONT",       "END_TYPEFACE",
       }),
       {},
       driverFile({
           kEmptyHeader,
           widthTable({{32, 5}, {9, 5}, {15, 5}}),
           widthTable({}),
           translateRecord({}),
           typefaceRecord(
               {.name = "P",
                .typeClass = 63,
                .flags = 0x0001,
                .translate = 4,
                .fonts =
                    {{.height = 120, .widthScale = 1, .width = 2, .bold = 3, .command = 22},
                     {.height = 100, .widthScale = 5, .width = 3, .command = 23},
                     {.height = 90, .widthScale = 0, .width = 2, .italic = 4, .command = 24}}}),
       })});

  // A FLAGS value of 9 reads the run as proportional, like PROPORTIONAL.
  cases.push_back(
      {"typeface_flags_line_makes_the_run_proportional",
       lines({
           "TYPEFACE T",
           "FLAGS 9",
           "MULTIPLE_WIDTH_TABLES",
           "TYPE metro",
           "NAME ABCDEFGHIJKLMNOPQRST",
           "FONT",
           "HEIGHT 100",
           "WIDTH T",
           "COMMAND C",
           "END_FONT",
           "END_TYPEFACE",
       }),
       {},
       driverFile({
           kEmptyHeader,
           typefaceRecord({.name = "ABCDEFGHIJKLMNOPQRST",
                           .typeClass = 11,
                           .flags = 0x0009,
                           .fonts = {{.height = 100, .widthScale = 1, .width = 2, .command = 22}}}),
       })});

  // 3265 for a range that wraps below 0, 7 for 120..240 by 20, and 65536 sizes that add 0.
  cases.push_back(
      {"typeface_size_counts",
       lines({
           "TYPEFACE T",     "NAME T",          "TYPE COURIER", "FONT",      "HEIGHT_DELTA 20",
           "HEIGHT 240",     "WIDTH 10",        "COMMAND A",    "FONT",      "HEIGHT 120",
           "HEIGHT_MAX 240", "HEIGHT_DELTA 20", "WIDTH 10",     "COMMAND B", "FONT",
           "HEIGHT 1",       "HEIGHT_DELTA 1",  "WIDTH 10",     "COMMAND C", "END_FONT",
           "END_TYPEFACE",
       }),
       {},
       driverFile({
           kEmptyHeader,
           typefaceRecord(
               {.name = "T",
                .sizeCount = 3272,
                .fonts = {{.height = 240, .heightDelta = 20, .width = 0x0A00, .command = 22},
                          {.height = 120,
                           .heightMax = 240,
                           .heightDelta = 20,
                           .width = 0x0A00,
                           .command = 23},
                          {.height = 1, .heightDelta = 1, .width = 0x0A00, .command = 24}}}),
       })});

  // The name has 21 characters, one more than the longest accepted in
  // typeface_flags_line_makes_the_run_proportional. It still counts as given, so NAME X is a
  // repeat and the closing line reports only the missing FONT. TYPE fails because the quotes keep
  // "courier" in small letters, while the unquoted metro of that other case is found. COMMAND and
  // WIDTH are known only inside a FONT block, hence illegal at this level.
  cases.push_back({"typeface_errors_of_the_typeface_level",
                   lines({
                       "TYPEFACE T",
                       "NAME ABCDEFGHIJKLMNOPQRSTU",
                       "NAME X",
                       "TYPE \"courier\"",
                       "TRANSLATE NONE",
                       "FLAGS XYZ",
                       "COMMAND <27>A",
                       "WIDTH 10",
                       "END_TYPEFACE",
                   }),
                   {
                       err(2, "Font name too long"),
                       err(3, "NAME already specified"),
                       err(4, "Illegal TYPE"),
                       err(5, "Illegal TRANSLATE"),
                       err(6, "Illegal FLAGS"),
                       err(7, "Illegal command COMMAND"),
                       err(8, "Illegal command WIDTH"),
                       err(9, "TYPEFACE FONT not specified"),
                   },
                   std::nullopt});

  // All missing keywords are reported at the closing line. TRANSLATE and the flag keywords are
  // absent as well, but they are optional.
  cases.push_back({"typeface_nothing_specified",
                   lines({"TYPEFACE T", "END_TYPEFACE"}),
                   {
                       err(2, "TYPEFACE NAME not specified"),
                       err(2, "TYPEFACE TYPE not specified"),
                       err(2, "TYPEFACE FONT not specified"),
                   },
                   std::nullopt});

  // The escape is faulty in the first pass and again in the lookup of the second.
  cases.push_back({"typeface_errors_of_a_monospaced_font_block",
                   lines({
                       "TYPEFACE T",
                       "NAME T",
                       "TYPE COURIER",
                       "FONT",
                       "HEIGHT abc",
                       "HEIGHT 10",
                       "HEIGHT_MAX -5",
                       "WIDTH W",
                       "NAME X",
                       "COMMAND A<27",
                       "WIDTH_SCALE 65536",
                       "END_FONT",
                       "END_TYPEFACE",
                   }),
                   {
                       err(10, "Missing > terminator"),
                       err(5, "Illegal HEIGHT"),
                       err(6, "HEIGHT already specified"),
                       err(7, "Illegal HEIGHT_MAX"),
                       err(8, "Must specify numeric width for monospaced font"),
                       err(9, "Illegal command NAME"),
                       err(10, "Missing > terminator"),
                       err(11, "Illegal WIDTH_SCALE"),
                   },
                   std::nullopt});

  // The two faulty widths draw different messages: 10PT, which starts with a number, is told that
  // a table is needed, while NONE is simply an unknown name. W is found for WIDTH_ITALIC and
  // passes. The refused WIDTH still counts as specified, so END_FONT does not report it again.
  cases.push_back({"typeface_errors_of_a_proportional_font_block",
                   lines({
                       "WIDTHS W",
                       "END_WIDTHS",
                       "TYPEFACE T",
                       "NAME T",
                       "TYPE COURIER",
                       "PROPORTIONAL",
                       "FONT",
                       "HEIGHT 100",
                       "WIDTH 10PT",
                       "WIDTH_BOLD NONE",
                       "WIDTH_ITALIC W",
                       "COMMAND X",
                       "END_FONT",
                       "END_TYPEFACE",
                   }),
                   {
                       err(9, "Must specify width table for proportional font"),
                       err(10, "Illegal WIDTH_BOLD"),
                   },
                   std::nullopt});

  cases.push_back(
      {"typeface_empty_font_block",
       lines({"TYPEFACE T", "NAME T", "TYPE COURIER", "FONT", "END_FONT", "END_TYPEFACE"}),
       {
           err(5, "FONT HEIGHT not specified"),
           err(5, "FONT WIDTH not specified"),
           err(5, "FONT COMMAND not specified"),
       },
       std::nullopt});

  // The run was read as monospaced: PROPORTIONAL came after it.
  cases.push_back({"typeface_proportional_after_the_run",
                   lines({
                       "WIDTHS W",
                       "END_WIDTHS",
                       "TYPEFACE T",
                       "NAME T",
                       "TYPE COURIER",
                       "FONT",
                       "HEIGHT 100",
                       "WIDTH W",
                       "COMMAND X",
                       "END_FONT",
                       "PROPORTIONAL",
                       "END_TYPEFACE",
                   }),
                   {err(8, "Must specify numeric width for monospaced font")},
                   std::nullopt});

  cases.push_back(
      {"typeface_scaled_with_two_blocks_in_one_run",
       lines({
           "WIDTHS W",  "END_WIDTHS", "TYPEFACE S",   "NAME S",    "TYPE COURIER", "FLAGS 3",
           "FONT",      "HEIGHT 100", "WIDTH W",      "COMMAND A", "FONT",         "HEIGHT 120",
           "WIDTH W",   "COMMAND B",  "END_FONT",     "FONT",      "HEIGHT 140",   "WIDTH W",
           "COMMAND C", "END_FONT",   "END_TYPEFACE",
       }),
       {err(15, "SCALED typefaces should have only one FONT block")},
       std::nullopt});

  cases.push_back({"typeface_scaled_monospaced_once_per_run",
                   lines({
                       "TYPEFACE S",
                       "NAME S",
                       "TYPE COURIER",
                       "SCALED",
                       "FONT",
                       "HEIGHT 100",
                       "WIDTH 10",
                       "COMMAND A",
                       "END_FONT",
                       "FONT",
                       "HEIGHT 120",
                       "WIDTH 12",
                       "COMMAND B",
                       "END_FONT",
                       "END_TYPEFACE",
                   }),
                   {
                       err(5, "SCALED monospaced typefaces not supported"),
                       err(10, "SCALED monospaced typefaces not supported"),
                   },
                   std::nullopt});

  // Without END_FONT the FONT block reads on over END_TYPEFACE.
  cases.push_back(
      {"typeface_missing_end_font",
       lines({"TYPEFACE T", "NAME T", "TYPE COURIER", "FONT", "HEIGHT 100", "WIDTH 10", "COMMAND A",
              "END_TYPEFACE", "WIDTH_BOLD 11", "END_FONT", "END_TYPEFACE"}),
       {err(8, "Illegal command END_TYPEFACE")},
       std::nullopt});

  // Each read after the end of the source counts a line of its own.
  cases.push_back({"typeface_unclosed_inside_a_font_block",
                   lines({"TYPEFACE T", "NAME T", "FONT", "HEIGHT 100"}),
                   {
                       err(5, "Missing END_TYPEFACE"),
                       err(5, "FONT WIDTH not specified"),
                       err(5, "FONT COMMAND not specified"),
                       err(6, "TYPEFACE TYPE not specified"),
                   },
                   std::nullopt});

  // Two texts that decode to the same bytes are one font command.
  cases.push_back({"typeface_font_command_defined_twice",
                   lines({"TYPEFACE T", "NAME T", "TYPE COURIER", "FONT", "HEIGHT 100", "WIDTH 10",
                          "COMMAND <27>A", "FONT", "HEIGHT 120", "WIDTH 12", "COMMAND <027>A",
                          "END_FONT", "END_TYPEFACE"}),
                   {err(11, "Command <027>A already defined")},
                   std::nullopt});

  {
    // These are the entries expected from ManyFontBlocks(55, ""), the largest number of blocks
    // accepted; one more is refused in the next case.
    std::vector<Font> fonts;
    std::vector<Bytes> commands;
    for (uint16_t i = 0; i < 55; ++i) {
      // Entry i must mirror block i of ManyFontBlocks: height 100 + i, width 10 stored as 0x0A00,
      // and a command number counted up from 22, so the last of the 55 is 76. The casts are needed
      // because uint16_t arithmetic yields an int, which braces refuse to narrow.
      fonts.push_back({.height = static_cast<uint16_t>(100 + i),
                       .width = 0x0A00,
                       .command = static_cast<uint16_t>(22 + i)});
      commands.push_back(text("F" + std::to_string(i)));
    }
    // The empty second argument adds no line to the last block, so the source holds nothing but
    // complete, valid FONT blocks.
    cases.push_back({"typeface_55_font_blocks",
                     ManyFontBlocks(55, ""),
                     {},
                     driverFile({kEmptyHeader, typefaceRecord({.name = "T", .fonts = fonts})})});
  }

  // The 56th FONT line is line 4 + 4 * 55; the later blocks are still read.
  cases.push_back({"typeface_too_many_font_blocks",
                   ManyFontBlocks(57, "BOGUS"),
                   {err(224, "Too many FONT blocks"), err(232, "Illegal command BOGUS")},
                   std::nullopt});

  return cases;
}

}  // namespace wdc::test
