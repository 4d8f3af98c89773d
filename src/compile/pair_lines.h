// A line of a WIDTHS block read whole, for a tool that takes such lines in one event.
#pragma once

#include <cstdint>

namespace wdc {

struct Compilation;

// Reads the current line, not yet split, when it holds nothing but plain pairs of codes
// without a width (none with a width of 0 when `tellZero`), or only blanks: sets their widths
// in `widths` and tells the tool of them in one event. False, with nothing changed, for any
// other line.
bool ReadWidthPairLine(Compilation& c, uint8_t* widths, bool tellZero);

}  // namespace wdc
