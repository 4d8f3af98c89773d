// Character classes: the blank class and the upper-case fold over every byte value.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/chars.h"

namespace wdc {
namespace {

// Code page 850 bytes of the letters the language's documentation names.
constexpr unsigned char kLowerEAcute = 0x82, kUpperEAcute = 0x90, kLowerUUmlaut = 0x81;
constexpr unsigned char kLowerNTilde = 0xA4, kUpperAAcute = 0xB5, kUpperACircumflex = 0xB6;
constexpr unsigned char kUpperAGrave = 0xB7;
// The accented capitals that small letters fold to, and their small letters.
constexpr unsigned char kAccentedCapitals[] = {0x8F, 0x92, 0x9D, 0xD1, 0xE8};  // Å Æ Ø Ð Þ
constexpr unsigned char kAccentedSmalls[] = {0x86, 0x91, 0x9B, 0xD0, 0xE7};    // å æ ø ð þ

bool IsAccentedCapital(unsigned char c) {
  for (unsigned char capital : kAccentedCapitals) {
    if (c == capital) return true;
  }
  return false;
}

TEST(FoldTest, AsciiFoldsOnlyTheSmallLetters) {
  for (int c = 0; c < 0x80; ++c) {
    const unsigned char b = static_cast<unsigned char>(c);
    const int expected = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    EXPECT_EQ(foldByte(b), expected) << "byte 0x" << std::hex << c;
  }
}

TEST(FoldTest, EveryByteFoldsToAFixedPointThatIsACapital) {
  int changed = 0;
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << c);
    const unsigned char b = static_cast<unsigned char>(c);
    const unsigned char folded = foldByte(b);
    EXPECT_EQ(foldByte(folded), folded) << "folding twice changes it again";
    if (folded == b) continue;
    ++changed;
    // Only letters fold, and always to a plain or accented capital, never from one.
    EXPECT_TRUE(isLetter(b));
    EXPECT_TRUE((folded >= 'A' && folded <= 'Z') || IsAccentedCapital(folded));
    EXPECT_FALSE(b >= 'A' && b <= 'Z');
    EXPECT_FALSE(IsAccentedCapital(b));
  }
  // 26 ASCII letters and the 55 accented letters of the code page that fold.
  EXPECT_EQ(changed, 26 + 55);
}

TEST(FoldTest, AccentedLettersFoldAsTheLanguageDescribes) {
  struct Case {
    unsigned char from, to;
  };
  const Case cases[] = {
      {kLowerEAcute, 'E'},          {kUpperEAcute, 'E'},
      {kLowerUUmlaut, 'U'},         {kLowerNTilde, 'N'},
      {kUpperAAcute, kUpperAAcute}, {kUpperACircumflex, kUpperACircumflex},
      {kUpperAGrave, kUpperAGrave},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foldByte(c.from), c.to) << "byte 0x" << std::hex << int{c.from};
  }
  for (size_t i = 0; i < std::size(kAccentedSmalls); ++i) {
    EXPECT_EQ(foldByte(kAccentedSmalls[i]), kAccentedCapitals[i]);
    EXPECT_EQ(foldByte(kAccentedCapitals[i]), kAccentedCapitals[i]);
  }
}

TEST(FoldTest, FoldUpperFoldsATextInPlaceAndStopsAtItsEnd) {
  char text[] = "ab\x82\xB5z\0q";
  foldUpper(text);
  EXPECT_EQ(std::string(text, sizeof text - 1), std::string("AB"
                                                            "E"
                                                            "\xB5"
                                                            "Z\0q",
                                                            7));
}

TEST(BlankTest, BlanksAreTheControlRangeSpaceAndNoBreakSpace) {
  for (int c = 0; c < 256; ++c) {
    bool blank = (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xFF;
    EXPECT_EQ(isBlank(static_cast<unsigned char>(c)), blank) << "byte 0x" << std::hex << c;
  }
}

TEST(BlankTest, SkipBlanksAndSkipWordStopAtTheTerminatingZero) {
  const char text[] =
      " \t\xFF"
      "AB\x0B"
      "C";
  const char* word = skipBlanks(text);
  EXPECT_EQ(word, text + 3);
  EXPECT_EQ(skipWord(word), text + 5);
  EXPECT_EQ(skipWord(text + 6), text + 7);
  EXPECT_EQ(skipBlanks(text + 7), text + 7);
  const char blanks[] = "   ";
  EXPECT_EQ(skipBlanks(blanks), blanks + 3);
}

}  // namespace
}  // namespace wdc
