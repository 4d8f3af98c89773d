// Rules of the format that both the compiler and the readers of compiled drivers apply.
#pragma once

#include <cstddef>
#include <cstdint>

#include "output/record_format.h"

namespace wdc::format {

// A width table gives the control characters 7 and 14 the width of '-' (45), and 9 and 15
// the width of the blank (32); the compiler reports each pair that differs, in this order.
struct EqualWidths {
  uint8_t character;
  uint8_t reference;
};
inline constexpr EqualWidths kEqualWidths[] = {{7, 45}, {14, 45}, {9, 32}, {15, 32}};

// Whether the plain widths of a table (not delta-coded) keep every pair equal.
inline bool WidthsAgree(const uint8_t* widths) {
  for (const EqualWidths& rule : kEqualWidths) {
    if (widths[rule.character] != widths[rule.reference]) return false;
  }
  return true;
}

// The flag bits the format defines, of the header, a model and a typeface: a driver with
// others set means something to no reader of it.
inline constexpr uint16_t kDefinedGlobalFlags = kGlobalUseDyl | kGlobalHpPclCompatible;
inline constexpr uint16_t kDefinedModelFlags = kModelLandscapeAvailable | kModelMinXIsDotsPerInch;
inline constexpr uint16_t kDefinedTypefaceFlags =
    kTypefaceProportional | kTypefaceScaled | kTypefaceSerif | kTypefaceMultipleWidthTables;

// The sizes a font entry gives: one for a single height, else the steps of its range, in
// 16-bit arithmetic with truncating division as the typeface record's size count adds them.
inline uint16_t FontSizeCount(uint16_t height, uint16_t heightMax, uint16_t heightDelta) {
  if (heightDelta == 0) return 1;
  uint16_t span = static_cast<uint16_t>(heightMax - height);
  return static_cast<uint16_t>(span / heightDelta + 1);
}

// A monospaced font entry keeps each width in the high byte of its width word; the low byte
// stays 0, which tells such a word from the record number of a width table.
inline uint16_t MonospacedWidthWord(uint8_t width) { return static_cast<uint16_t>(width << 8); }
inline uint8_t MonospacedWidth(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
inline uint8_t MonospacedWidthLowByte(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }

}  // namespace wdc::format
