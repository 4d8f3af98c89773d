// Numbers and bytes as the reader's texts write them.
#pragma once

#include <cstddef>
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

// "1 problem", "2 problems": a count and its noun, plural by an "s".
std::string Counted(size_t n, const std::string& noun);

// `text` with what is not UTF-8 replaced by U+FFFD, as the JSON outputs replace it, for
// texts of unknown bytes (file names) in output that must be UTF-8.
std::string ValidUtf8(const std::string& text);

// The bytes of a string as the unsigned values they stand for.
inline std::span<const unsigned char> ByteView(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

}  // namespace wdc::reader
