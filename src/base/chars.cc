// Character classes and the code page 850 fold table.
#include "base/chars.h"

#include <array>
#include <cstddef>

namespace wdc {
namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> t{};
  for (size_t i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (size_t c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 'a' + 'A');
  struct Group {
    unsigned char to;
    const char* from;
  };
  const Group groups[] = {
      {0x41, "\x83\x84\x85\x8E\xA0\xA6\xC6\xC7"},
      {0x43, "\x80\x87"},
      {0x45, "\x82\x88\x89\x8A\x90\xD2\xD3\xD4"},
      {0x46, "\x9F"},
      {0x49, "\x8B\x8C\x8D\xA1\xD6\xD7\xD8"},
      {0x4E, "\xA4\xA5"},
      {0x4F, "\x93\x94\x95\x99\xA2\xA7\xE0\xE2\xE3\xE4\xE5"},
      {0x55, "\x81\x96\x97\x9A\xA3\xE9\xEA\xEB"},
      {0x59, "\x98\xEC\xED"},
      {0x8F, "\x86"},
      {0x92, "\x91"},
      {0x9D, "\x9B"},
      {0xD1, "\xD0"},
      {0xE8, "\xE7"},
  };
  for (const Group& g : groups) {
    for (const char* p = g.from; *p != 0; ++p) t[static_cast<unsigned char>(*p)] = g.to;
  }
  return t;
}

constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

}  // namespace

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

unsigned char foldByte(unsigned char c) { return kFold[c]; }

void foldUpper(char* text) {
  for (; *text != 0; ++text) *text = static_cast<char>(kFold[static_cast<unsigned char>(*text)]);
}

void foldUpper(char* text, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    text[i] = static_cast<char>(kFold[static_cast<unsigned char>(text[i])]);
  }
}

}  // namespace wdc
