// Numbers and bytes as the reader's texts write them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace wdc::reader {

template <typename Integer>
std::string Decimal(Integer v) {
  return std::to_string(v);
}

// Hexadecimal digits as FLAGS lines take them: "1A".
std::string Hex(uint16_t v);
// Four hexadecimal digits with the prefix: "0x001A".
std::string Hex4(uint16_t v);

// The bytes of a string as the unsigned values they stand for.
inline std::span<const unsigned char> ByteView(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

}  // namespace wdc::reader
