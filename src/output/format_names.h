// Names of the fixed positions of the format as driver sources spell them: the keywords of
// the standard command slots and of the font entry words, and the typeface class names.
#pragma once

#include <cstddef>

#include "output/record_format.h"

namespace wdc::format {

// The keyword of each standard command slot; the last slot has none and is always empty,
// which is why a commands record has 22 slots but a COMMANDS block only 21 slot keywords.
inline constexpr const char* kStandardCommandNames[kStandardCommandSlots] = {
    "RESET",          "FORM_LENGTH",
    "PREAMBLE",       "POSTAMBLE",
    "UNDERLINE_ON",   "UNDERLINE_OFF",
    "BOLD_ON",        "BOLD_OFF",
    "ITALIC_ON",      "ITALIC_OFF",
    "SUPERSCRIPT_ON", "SUPERSCRIPT_OFF",
    "SUBSCRIPT_ON",   "SUBSCRIPT_OFF",
    "NEW_PAGE",       "CARRIAGE_RETURN",
    "MOVE_DOWN",      "MOVE_RIGHT_PREFIX",
    "MOVE_RIGHT",     "MOVE_RIGHT_SUFFIX",
    "LANDSCAPE",      nullptr};

// The FONT keyword that sets each word of a font entry, in the order of the words.
inline constexpr const char* kFontFieldNames[kFontEntryWords] = {
    "HEIGHT",       "HEIGHT_MAX", "HEIGHT_DELTA",      "WIDTH_SCALE", "WIDTH",
    "WIDTH_ITALIC", "WIDTH_BOLD", "WIDTH_BOLD_ITALIC", "COMMAND"};

// The TYPE names of the typeface classes; a name's position is its class.
inline constexpr const char* kTypefaceClassNames[kTypefaceClassCount] = {
    "COURIER",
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
};

}  // namespace wdc::format
