// The letters of code page 850 and the folding of whole texts.
#include "base/chars.h"

#include <cstddef>

namespace wdc {
using chars_detail::kFold;

bool isLetter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // The letters of code page 850 above 0x7F: every byte that folds or is a fold target,
  // and the accented capitals that keep their accents.
  if (c >= 0x80 && (kFold[c] != c)) return true;
  switch (c) {
    case 0x8F:
    case 0x92:
    case 0x9D:
    case 0xD1:
    case 0xE8:
    case 0xB5:
    case 0xB6:
    case 0xB7:
    case 0xD5:
    case 0xDE:
    case 0xE1:
    case 0xE6:
      return true;
    default:
      return false;
  }
}

void foldUpper(char* text) {
  for (; *text != 0; ++text) *text = static_cast<char>(kFold[static_cast<unsigned char>(*text)]);
}

void foldUpper(char* text, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    text[i] = static_cast<char>(kFold[static_cast<unsigned char>(text[i])]);
  }
}

}  // namespace wdc
