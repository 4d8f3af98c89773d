// Names of the fixed positions of the format as driver sources spell them: the keywords of
// the standard command slots and of the font entry words, and the typeface class names. They
// are the language's own keywords, taken from its keyword tables.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "base/keywords.h"
#include "output/record_format.h"

namespace wdc::format {

// The keyword of each standard command slot. The COMMANDS keywords RESET to LANDSCAPE fill
// the slots in order; the last slot has none and is always empty, which is why a commands
// record has 22 slots but a COMMANDS block only 21 slot keywords.
static_assert(commands_keyword::kSlotKeywordCount == kStandardCommandSlots - 1);
inline constexpr std::array<const char*, kStandardCommandSlots> kStandardCommandNames = [] {
  std::array<const char*, kStandardCommandSlots> names{};
  for (int i = 0; i < commands_keyword::kSlotKeywordCount; ++i) {
    names[static_cast<size_t>(i)] =
        commands_keyword::kWords[commands_keyword::kFirstSlotKeyword + i];
  }
  return names;
}();

// The FONT keyword that sets each word of a font entry, in the order of the words: the
// italic width comes before the bold one in the entry, after it in the keyword table.
inline constexpr std::array<int, kFontEntryWords> kFontFieldKeywords = {
    font_keyword::kFHeight,     font_keyword::kFHeightMax,       font_keyword::kFHeightDelta,
    font_keyword::kFWidthScale, font_keyword::kFWidth,           font_keyword::kFWidthItalic,
    font_keyword::kFWidthBold,  font_keyword::kFWidthBoldItalic, font_keyword::kFCommand};
inline constexpr std::array<const char*, kFontEntryWords> kFontFieldNames = [] {
  std::array<const char*, kFontEntryWords> names{};
  for (size_t w = 0; w < kFontEntryWords; ++w) {
    names[w] = font_keyword::kWords[kFontFieldKeywords[w]];
  }
  return names;
}();

// The word of a font entry that a FONT keyword sets; the keyword is one of the fields'.
constexpr FontField FontFieldOfKeyword(int keyword) {
  size_t w = 0;
  while (w + 1 < kFontEntryWords && kFontFieldKeywords[w] != keyword) ++w;
  return static_cast<FontField>(w);
}

// The TYPE names of the typeface classes; a name's position is its class.
inline constexpr const auto& kTypefaceClassNames = kTypefaceClassWords;
static_assert(std::size(kTypefaceClassNames) == kTypefaceClassCount + 1,
              "one name for each class, and the table's empty end");

}  // namespace wdc::format
