// Hexadecimal texts of 16-bit words.
#include "reader/text.h"

#include <cstdio>

namespace wdc::reader {

std::string Hex(uint16_t v) {
  char text[8];
  std::snprintf(text, sizeof(text), "%X", v);
  return text;
}

std::string Hex4(uint16_t v) {
  char text[8];
  std::snprintf(text, sizeof(text), "0x%04X", v);
  return text;
}

}  // namespace wdc::reader
