// A width table drawn as bars, one for each character, the character under its bar.
#pragma once

#include <string>

#include "reader/driver_image.h"

namespace wdc::reader {

// Inline SVG, one row for each run of 32 byte values that holds a width; each bar carries
// its byte value and width as data-code and data-width, and a tooltip.
std::string WidthChart(const WidthsBody& widths);

}  // namespace wdc::reader
