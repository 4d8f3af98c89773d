// Character classes: the blank class and the upper-case fold over every byte value.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/chars.h"

namespace wdc {
namespace {

// The folds of code page 850 that are not plain a-z.
std::map<int, int> AccentedFolds() {
  const std::map<int, std::vector<int>> byTarget = {
      {0x41, {0x83, 0x84, 0x85, 0x8E, 0xA0, 0xA6, 0xC6, 0xC7}},
      {0x43, {0x80, 0x87}},
      {0x45, {0x82, 0x88, 0x89, 0x8A, 0x90, 0xD2, 0xD3, 0xD4}},
      {0x46, {0x9F}},
      {0x49, {0x8B, 0x8C, 0x8D, 0xA1, 0xD6, 0xD7, 0xD8}},
      {0x4E, {0xA4, 0xA5}},
      {0x4F, {0x93, 0x94, 0x95, 0x99, 0xA2, 0xA7, 0xE0, 0xE2, 0xE3, 0xE4, 0xE5}},
      {0x55, {0x81, 0x96, 0x97, 0x9A, 0xA3, 0xE9, 0xEA, 0xEB}},
      {0x59, {0x98, 0xEC, 0xED}},
      {0x8F, {0x86}},
      {0x92, {0x91}},
      {0x9D, {0x9B}},
      {0xD1, {0xD0}},
      {0xE8, {0xE7}},
  };
  std::map<int, int> folds;
  for (const auto& [target, sources] : byTarget) {
    for (int s : sources) folds[s] = target;
  }
  return folds;
}

int ExpectedFold(int c) {
  static const std::map<int, int> accented = AccentedFolds();
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  auto it = accented.find(c);
  return it == accented.end() ? c : it->second;
}

TEST(FoldTest, EveryByteFoldsAsTheTableSays) {
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(foldByte(static_cast<unsigned char>(c)), ExpectedFold(c))
        << "byte 0x" << std::hex << c;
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
