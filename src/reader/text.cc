// Hexadecimal texts of 16-bit words, counts, and texts made valid UTF-8.
#include "reader/text.h"

#include <cstdio>
#include <nlohmann/json.hpp>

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

std::string Counted(size_t n, const std::string& noun) {
  return Decimal(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string ValidUtf8(const std::string& text) {
  // The JSON writer's own replacement, so that every output replaces the same bytes alike;
  // what it writes is a valid JSON string, read back as the text it stands for.
  using Json = nlohmann::json;
  std::string quoted = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
  return Json::parse(quoted).get<std::string>();
}

}  // namespace wdc::reader
