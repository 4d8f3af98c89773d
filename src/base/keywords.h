// The keywords of the driver language, block by block, and the typeface class names.
#pragma once

#include "base/keyword_table.h"

namespace wdc {

// Index 1 of every block table is its closing keyword; index 0, the "!", is never matched
// because the line reader has already cut a comment away.
inline constexpr int kCloseIndex = 1;

namespace top_level_keyword {
// The empty text at the end is required: the KeywordTable constructor counts words until it meets
// one whose first byte is zero, and the word-by-word scan in find() stops there too. This is not a
// block table, so index 1 here is a word that opens a block, not a closing keyword.
inline constexpr const char* kWords[] = {"!",      "COMMANDS", "TYPEFACE", "TRANSLATES",
                                         "WIDTHS", "MODEL",    ""};
// The values are positions in kWords, since find() returns an index: "WIDTHS" is the fifth text
// and gives 4, which is kWidths. A word added or moved in the list needs the same change here.
// kCommands equals kCloseIndex, so a test against kCloseIndex has no meaning for this table.
enum : int { kComment = 0, kCommands = 1, kTypeface, kTranslates, kWidths, kModel };
}  // namespace top_level_keyword

namespace commands_keyword {
// Order matters twice here: the first words match the enum below, and the run from RESET to
// LANDSCAPE gives the slot numbers. UNDERLINE_ON stands at index 9, so its slot is 9 - 5 = 4.
// Swapping two words of the run would swap their slots without any compile error.
inline constexpr const char* kWords[] = {"!",
                                         "END_COMMANDS",
                                         "FLAGS",
                                         "USE_DYL",
                                         "HP_PCL_COMPATIBLE",
                                         "RESET",
                                         "FORM_LENGTH",
                                         "PREAMBLE",
                                         "POSTAMBLE",
                                         "UNDERLINE_ON",
                                         "UNDERLINE_OFF",
                                         "BOLD_ON",
                                         "BOLD_OFF",
                                         "ITALIC_ON",
                                         "ITALIC_OFF",
                                         "SUPERSCRIPT_ON",
                                         "SUPERSCRIPT_OFF",
                                         "SUBSCRIPT_ON",
                                         "SUBSCRIPT_OFF",
                                         "NEW_PAGE",
                                         "CARRIAGE_RETURN",
                                         "MOVE_DOWN",
                                         "MOVE_RIGHT_PREFIX",
                                         "MOVE_RIGHT",
                                         "MOVE_RIGHT_SUFFIX",
                                         "LANDSCAPE",
                                         ""};
// Only the words before the slot run have names; the rest are told apart by their distance from
// kFirstSlotKeyword. A new word placed here moves the whole run, so both bounds below must move
// with it.
enum : int { kFlags = 2, kUseDyl, kHpPclCompatible };
// RESET to LANDSCAPE fill the standard command slots 0 to 20 in this order. The record has
// 22 standard slots: the last one has no keyword, so it is always written empty.
inline constexpr int kFirstSlotKeyword = 5;
// The index of LANDSCAPE, the last word before the empty text; its slot is 25 - 5 = 20. It is
// written as a number and does not follow the list when a word is added.
inline constexpr int kLastSlotKeyword = 25;
// Both bounds belong to the run, hence the + 1: 25 - 5 + 1 = 21 keywords, one fewer than the
// standard slots of the record.
inline constexpr int kSlotKeywordCount = kLastSlotKeyword - kFirstSlotKeyword + 1;
}  // namespace commands_keyword

namespace typeface_keyword {
// FLAGS and FONT start with the same byte, so the lookup index chains them as 2, then 10; TYPE and
// TRANSLATE are chained as 8, then 9. The order in a chain does not affect which word matches,
// because the whole word is compared.
inline constexpr const char* kWords[] = {
    "!",    "END_TYPEFACE", "FLAGS",     "PROPORTIONAL", "SCALED", "SERIF", "MULTIPLE_WIDTH_TABLES",
    "NAME", "TYPE",         "TRANSLATE", "FONT",         ""};
// Counting starts at 2, after the comment mark and the closing keyword, and ends with kTfFont =
// 10, the position of "FONT".
enum : int {
  kTfFlags = 2,
  kTfProportional,
  kTfScaled,
  kTfSerif,
  kTfMultipleWidthTables,
  kTfName,
  kTfType,
  kTfTranslate,
  kTfFont,
};
}  // namespace typeface_keyword

namespace font_keyword {
// WIDTH may follow WIDTH_SCALE because a match needs both texts to end together: looking up
// "WIDTH" rejects index 5 at the underscore and goes on to index 6. "FONT" is also a word of the
// typeface table, at 10 there and 11 here, so an index means something only together with its
// table.
inline constexpr const char* kWords[] = {
    "!",     "END_FONT",   "HEIGHT",       "HEIGHT_MAX",        "HEIGHT_DELTA", "WIDTH_SCALE",
    "WIDTH", "WIDTH_BOLD", "WIDTH_ITALIC", "WIDTH_BOLD_ITALIC", "COMMAND",      "FONT",
    ""};
// The four width keywords are consecutive, from 6 to 9: relative to kFWidth, bold adds 1 and
// italic adds 2, so kFWidthBoldItalic is 6 + 3 = 9. Reordering them, here and in the list, would
// break that relation.
enum : int {
  kFHeight = 2,
  kFHeightMax,
  kFHeightDelta,
  kFWidthScale,
  kFWidth,
  kFWidthBold,
  kFWidthItalic,
  kFWidthBoldItalic,
  kFCommand,
  kFFont,
};
}  // namespace font_keyword

namespace translates_keyword {
// The closing word is the only one that a lookup can usefully find here; other text gives
// status::kNotFound, even the closing word of another block such as "END_WIDTHS". The "!" keeps
// the closing word at kCloseIndex.
inline constexpr const char* kWords[] = {"!", "END_TRANSLATES", ""};
}  // namespace translates_keyword

namespace widths_keyword {
// Built like the translates table: without the "!" in front, "END_WIDTHS" would move to index 0
// and no longer equal kCloseIndex.
inline constexpr const char* kWords[] = {"!", "END_WIDTHS", ""};
}  // namespace widths_keyword

namespace model_keyword {
// MIN_X_IS_DOTS_PER_INCH comes before MIN_X and begins with it, but lookups compare whole words,
// so "MIN_X" still gives 7 and not 5.
inline constexpr const char* kWords[] = {"!",
                                         "END_MODEL",
                                         "TYPEFACE",
                                         "FLAGS",
                                         "LANDSCAPE_AVAILABLE",
                                         "MIN_X_IS_DOTS_PER_INCH",
                                         "NAME",
                                         "MIN_X",
                                         "MIN_Y",
                                         "SKIP_X",
                                         "SKIP_Y",
                                         ""};
// These are unscoped enumerators, so the enclosing namespace is what keeps them apart from equal
// names elsewhere: kFlags is 3 here but 2 in commands_keyword. Using the constant of the wrong
// namespace compiles, since both convert to int.
enum : int {
  kTypeface = 2,
  kFlags,
  kLandscapeAvailable,
  kMinXIsDotsPerInch,
  kName,
  kMinX,
  kMinY,
  kSkipX,
  kSkipY,
};
}  // namespace model_keyword

// Typeface class names of TYPE lines; a name's position is its class.
inline constexpr const char* kTypefaceClassWords[] = {"COURIER",
                                                      "PICA",
                                                      "ELITE",
                                                      "PRESTIGE",
                                                      "LETTER_GOTHIC",
                                                      "GOTHIC",
                                                      "CUBIC",
                                                      "LINEPRINTER",
                                                      "HELVETICA",
                                                      "AVANT_GARDE",
                                                      "SPARTAN",
                                                      "METRO",
                                                      "PRESENTATION",
                                                      "APL",
                                                      "OCR_A",
                                                      "OCR_B",
                                                      "STANDARD_ROMAN",
                                                      "EMPEROR",
                                                      "MADELEINE",
                                                      "ZAPF_HUMANIST",
                                                      "CLASSIC",
                                                      "OPTIONAL_SA",
                                                      "OPTIONAL_SB",
                                                      "OPTIONAL_SC",
                                                      "TIMES_ROMAN",
                                                      "CENTURY",
                                                      "PALATINO",
                                                      "SOUVENIR",
                                                      "GARAMOND",
                                                      "CALEDONIA",
                                                      "BODONI",
                                                      "UNIVERSITY",
                                                      "SCRIPT",
                                                      "SCRIPT_PS",
                                                      "OPTIONAL_SCA",
                                                      "OPTIONAL_SCB",
                                                      "COMMERCIAL_SCRIPT",
                                                      "PARK_AVENUE",
                                                      "CORONET",
                                                      "OPTIONAL_SCC",
                                                      "GREEK",
                                                      "KANA",
                                                      "HEBREW",
                                                      "OPTIONAL_A",
                                                      "RUSSIAN",
                                                      "OPTIONAL_B",
                                                      "OPTIONAL_C",
                                                      "OPTIONAL_D",
                                                      "NARRATOR",
                                                      "EMPHASIS",
                                                      "ZAPF_CHANCERY",
                                                      "OPTIONAL_DA",
                                                      "OLD_ENGLISH",
                                                      "OPTIONAL_DB",
                                                      "OPTIONAL_DC",
                                                      "COOPER_BLACK",
                                                      "SYMBOL",
                                                      "LINE_DRAW",
                                                      "MATH_7",
                                                      "MATH_8",
                                                      "DINGBATS",
                                                      "EAN",
                                                      "PC_LINE",
                                                      "OPTIONAL_SYA",
                                                      ""};

// The table keeps a pointer to the word array, not a copy; the array has static storage, so the
// pointer stays valid. The constructor fills chains from the last word back: TRANSLATES (3) is
// entered first, then TYPEFACE (2) goes in front of it, and the chain for 'T' reads 2, 3.
inline constexpr KeywordTable kTopLevelKeywords{top_level_keyword::kWords};
// Looking up "MOVE_RIGHT" walks the chain for 'M' through 21 and 22 and matches at 23, without
// touching the other words.
inline constexpr KeywordTable kCommandsKeywords{commands_keyword::kWords};
inline constexpr KeywordTable kTypefaceKeywords{typeface_keyword::kWords};
inline constexpr KeywordTable kFontKeywords{font_keyword::kWords};
inline constexpr KeywordTable kTranslatesKeywords{translates_keyword::kWords};
inline constexpr KeywordTable kWidthsKeywords{widths_keyword::kWords};
inline constexpr KeywordTable kModelKeywords{model_keyword::kWords};
// Unlike the block tables, this one has no "!" and no closing word: index 0 is COURIER and 1 is
// PICA, both real classes. A failed lookup must therefore be told by its negative result, not by
// zero. The 64 names give classes 0 to 63, so a name inserted in the middle would renumber those
// after it.
inline constexpr KeywordTable kTypefaceClassList{kTypefaceClassWords};

}  // namespace wdc
