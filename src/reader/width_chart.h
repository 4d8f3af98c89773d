// Widths as pictures: a table drawn as bars, and a typeface's fonts set as lines of text.
#pragma once

#include <string>

#include "reader/driver_image.h"

namespace wdc::reader {

// Inline SVG, one row for each run of 32 byte values that holds a width; each bar carries
// its byte value and width as data-code and data-width, and a tooltip.
std::string WidthChart(const WidthsBody& widths);

// A sample line set in each font of the typeface: for each size a font entry counts (at most
// a few of them, first and last among them), the plain widths and each style whose widths are
// the entry's own. Every character advances by its width, all lines of the typeface on one
// scale, so that the widest fits the page; a character without a width is a thin marked box.
// Each line is an SVG whose data-scale gives pixels per width unit.
std::string TypefaceSpecimen(const Driver& driver, const TypefaceBody& typeface);

}  // namespace wdc::reader
