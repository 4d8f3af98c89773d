// Cases of MODEL blocks: the model record, the typeface list and the model names of the header.
#include "e2e/cases/case_groups.h"

namespace wdc::test {
namespace {

// Supplies end-to-end cases that pair a source text with the messages and the driver file expected
// from it. A case that expects messages has std::nullopt for the file, and a case with a file has
// an empty message list. The small blocks before a MODEL mostly serve as targets for its TYPEFACE
// list. References are written as record numbers: the header is 1 and blocks count from 2 in
// source order. Each header entry pairs a model name with the number of the MODEL record it
// belongs to.
const Bytes kNoTranslations = translateRecord({});

// A MODEL block with `count` NAME lines M01, M02, ... and its required values.
std::string ManyNamesSource(int count) {
  std::vector<std::string> source{"TRANSLATES T", "END_TRANSLATES", "MODEL"};
  // Adding 100 and dropping the first digit pads to two digits: 7 gives "107", then "07". This
  // holds up to 99.
  for (int i = 1; i <= count; ++i) source.push_back("NAME M" + std::to_string(100 + i).substr(1));
  // The required values follow the names, so that only the number of names can cause a message.
  for (const char* line : {"MIN_X 1", "MIN_Y 1", "TYPEFACE T", "END_MODEL"}) source.push_back(line);
  return lines(source);
}

}  // namespace

// The first argument of err is a source line counted from 1 within its own case, so a line added
// to a source shifts the expected numbers after it.
std::vector<CompileCase> ModelCases() {
  std::vector<CompileCase> cases;

  // A is record 2, B is 3 and the model is 4, so "B,A" becomes {3, 2}: the order of the list is
  // kept, not that of the blocks. The word after MODEL leaves no trace in the output.
  cases.push_back({"model_complete_block",
                   lines({
                       "TRANSLATES A",
                       "END_TRANSLATES",
                       "TRANSLATES B",
                       "END_TRANSLATES",
                       "MODEL ignored",
                       "NAME LASER",
                       "MIN_X 300",
                       "MIN_Y 300",
                       "TYPEFACE B,A",
                       "END_MODEL",
                   }),
                   {},
                   driverFile({headerRecord(0, {{4, "LASER"}}), kNoTranslations, kNoTranslations,
                               modelRecord(300, 300, 0, 0, 0, {3, 2})})});

  // FLAGS is read as hexadecimal, so 12 gives 0x12, and the two keyword lines supply the missing
  // 0x05 of 0x0017. The "yes" after LANDSCAPE_AVAILABLE has no effect, leading zeros are accepted,
  // and 65535 is the largest value that fits.
  cases.push_back({"model_values_and_flags",
                   lines({
                       "TRANSLATES T",
                       "END_TRANSLATES",
                       "MODEL",
                       "NAME M",
                       "MIN_X 65535",
                       "MIN_Y 000000000012",
                       "SKIP_X 7",
                       "SKIP_Y 8",
                       "LANDSCAPE_AVAILABLE yes",
                       "MIN_X_IS_DOTS_PER_INCH",
                       "FLAGS 12",
                       "TYPEFACE T",
                       "END_MODEL",
                   }),
                   {},
                   driverFile({headerRecord(0, {{3, "M"}}), kNoTranslations,
                               modelRecord(65535, 12, 7, 8, 0x0017, {2})})});

  // Every NAME line is an entry of its own, the same name in two blocks too.
  cases.push_back(
      {"model_names_of_two_blocks",
       lines({
           "TRANSLATES T",
           "END_TRANSLATES",
           "MODEL",
           "NAME \"Laser one\"",
           "MIN_X 1",
           "NAME ABCDEFGHIJKLMNOPQRSTUVWX",
           "MIN_Y 2",
           "TYPEFACE T",
           "NAME laser",
           "END_MODEL",
           "MODEL",
           "NAME LASER",
           "MIN_X 3",
           "MIN_Y 4",
           "TYPEFACE T",
           "END_MODEL",
       }),
       {},
       driverFile(
           {headerRecord(
                0, {{3, "Laser one"}, {3, "ABCDEFGHIJKLMNOPQRSTUVWX"}, {3, "LASER"}, {4, "LASER"}}),
            kNoTranslations, modelRecord(1, 2, 0, 0, 0, {2}), modelRecord(3, 4, 0, 0, 0, {2})})});

  // Pieces are cut at every comma; the empty piece finds the block with the empty name.
  cases.push_back({"model_empty_pieces_find_the_empty_name",
                   lines({
                       "TRANSLATES",
                       "END_TRANSLATES",
                       "WIDTHS A",
                       "END_WIDTHS",
                       "MODEL",
                       "NAME M",
                       "MIN_X 1",
                       "MIN_Y 2",
                       "TYPEFACE A,,A,",
                       "END_MODEL",
                   }),
                   {},
                   driverFile({headerRecord(0, {{4, "M"}}), kNoTranslations, widthTable({}),
                               modelRecord(1, 2, 0, 0, 0, {3, 2, 3, 2})})});

  // The quotes keep the blanks in the value. Those at its very start are skipped, so the first
  // piece finds A, but the second piece stays " A" and matches nothing. B is not defined either,
  // which makes two messages for the same line.
  cases.push_back({"model_leading_blanks_skipped_inner_blanks_kept",
                   lines({
                       "TRANSLATES A",
                       "END_TRANSLATES",
                       "MODEL",
                       "NAME M",
                       "MIN_X 1",
                       "MIN_Y 2",
                       "TYPEFACE \"  A, A,B\"",
                       "END_MODEL",
                   }),
                   {err(7, "Illegal TYPEFACE"), err(7, "Illegal TYPEFACE")},
                   std::nullopt});

  cases.push_back({"model_repeated_keywords_and_bad_values",
                   lines({
                       "TRANSLATES T",
                       "END_TRANSLATES",
                       "MODEL",
                       "NAME M",
                       "MIN_X 300",
                       "MIN_X 400",
                       "MIN_Y abc",
                       "SKIP_X 65536",
                       "SKIP_Y -1",
                       "FLAGS XYZ",
                       "TYPEFACE T,NOPE,T",
                       "TYPEFACE ZZZ",
                       "NAME N",
                       "FONT 3",
                       "LANDSCAPE_AVAILABLE",
                       "LANDSCAPE_AVAILABLE",
                       "END_MODEL",
                   }),
                   {
                       err(6, "MIN_X already specified"),
                       err(7, "Illegal MIN_Y"),
                       err(8, "Illegal SKIP_X"),
                       err(9, "Illegal SKIP_Y"),
                       err(10, "Illegal FLAGS"),
                       err(11, "Illegal TYPEFACE"),
                       err(12, "TYPEFACE already specified"),
                       err(14, "Illegal command FONT"),
                       err(16, "LANDSCAPE_AVAILABLE already specified"),
                   },
                   std::nullopt});

  cases.push_back({"model_nothing_specified",
                   lines({"MODEL", "! only a comment", "END_MODEL"}),
                   {
                       err(3, "MODEL NAME not specified"),
                       err(3, "MODEL MIN_X not specified"),
                       err(3, "MODEL MIN_Y not specified"),
                       err(3, "MODEL TYPEFACE not specified"),
                   },
                   std::nullopt});

  // The missing keywords are found after the read that met the end of the source.
  cases.push_back({"model_unclosed_block",
                   lines({"MODEL", "NAME M"}),
                   {
                       err(3, "Missing END_MODEL"),
                       err(3, "MODEL MIN_X not specified"),
                       err(3, "MODEL MIN_Y not specified"),
                       err(3, "MODEL TYPEFACE not specified"),
                   },
                   std::nullopt});

  // This name has 25 characters, one more than the longest name accepted in
  // model_names_of_two_blocks. The refused name still counts as given, so no missing NAME is
  // reported.
  cases.push_back({"model_name_too_long",
                   lines({
                       "TRANSLATES T",
                       "END_TRANSLATES",
                       "MODEL",
                       "NAME ABCDEFGHIJKLMNOPQRSTUVWXY",
                       "MIN_X 1",
                       "MIN_Y 1",
                       "TYPEFACE T",
                       "END_MODEL",
                   }),
                   {err(4, "Model name too long")},
                   std::nullopt});

  {
    std::vector<ModelName> names;
    // The names must be formed exactly as in ManyNamesSource. Their number is 3 because the
    // TRANSLATES block takes record 2.
    for (int i = 1; i <= 39; ++i) names.push_back({3, "M" + std::to_string(100 + i).substr(1)});
    cases.push_back(
        {"model_39_names_fill_the_header",
         ManyNamesSource(39),
         {},
         driverFile({headerRecord(0, names), kNoTranslations, modelRecord(1, 1, 0, 0, 0, {2})})});
  }

  cases.push_back({"model_40th_name_too_many",
                   ManyNamesSource(40),
                   {err(43, "Too many model names")},
                   std::nullopt});

  // The longest list one line can hold: 247 commas, 248 empty names.
  cases.push_back({"model_longest_typeface_list",
                   lines({"TRANSLATES", "END_TRANSLATES", "MODEL", "NAME M", "MIN_X 1", "MIN_Y 1",
                          "TYPEFACE " + repeat(",", 247), "END_MODEL"}),
                   {},
                   driverFile({headerRecord(0, {{3, "M"}}), kNoTranslations,
                               modelRecord(1, 1, 0, 0, 0, std::vector<uint16_t>(248, 2))})});

  return cases;
}

}  // namespace wdc::test
