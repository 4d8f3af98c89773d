// HTML escaping and the characters of code page 850, the one driver sources are written in.
#include "reader/html_text.h"

namespace wdc::reader {
namespace {

// Bytes 128 to 255 of code page 850 in UTF-8.
constexpr const char* kUpperHalf[128] = {
    "\xc3\x87",     "\xc3\xbc",     "\xc3\xa9",     "\xc3\xa2",     "\xc3\xa4",     "\xc3\xa0",
    "\xc3\xa5",     "\xc3\xa7",     "\xc3\xaa",     "\xc3\xab",     "\xc3\xa8",     "\xc3\xaf",
    "\xc3\xae",     "\xc3\xac",     "\xc3\x84",     "\xc3\x85",     "\xc3\x89",     "\xc3\xa6",
    "\xc3\x86",     "\xc3\xb4",     "\xc3\xb6",     "\xc3\xb2",     "\xc3\xbb",     "\xc3\xb9",
    "\xc3\xbf",     "\xc3\x96",     "\xc3\x9c",     "\xc3\xb8",     "\xc2\xa3",     "\xc3\x98",
    "\xc3\x97",     "\xc6\x92",     "\xc3\xa1",     "\xc3\xad",     "\xc3\xb3",     "\xc3\xba",
    "\xc3\xb1",     "\xc3\x91",     "\xc2\xaa",     "\xc2\xba",     "\xc2\xbf",     "\xc2\xae",
    "\xc2\xac",     "\xc2\xbd",     "\xc2\xbc",     "\xc2\xa1",     "\xc2\xab",     "\xc2\xbb",
    "\xe2\x96\x91", "\xe2\x96\x92", "\xe2\x96\x93", "\xe2\x94\x82", "\xe2\x94\xa4", "\xc3\x81",
    "\xc3\x82",     "\xc3\x80",     "\xc2\xa9",     "\xe2\x95\xa3", "\xe2\x95\x91", "\xe2\x95\x97",
    "\xe2\x95\x9d", "\xc2\xa2",     "\xc2\xa5",     "\xe2\x94\x90", "\xe2\x94\x94", "\xe2\x94\xb4",
    "\xe2\x94\xac", "\xe2\x94\x9c", "\xe2\x94\x80", "\xe2\x94\xbc", "\xc3\xa3",     "\xc3\x83",
    "\xe2\x95\x9a", "\xe2\x95\x94", "\xe2\x95\xa9", "\xe2\x95\xa6", "\xe2\x95\xa0", "\xe2\x95\x90",
    "\xe2\x95\xac", "\xc2\xa4",     "\xc3\xb0",     "\xc3\x90",     "\xc3\x8a",     "\xc3\x8b",
    "\xc3\x88",     "\xc4\xb1",     "\xc3\x8d",     "\xc3\x8e",     "\xc3\x8f",     "\xe2\x94\x98",
    "\xe2\x94\x8c", "\xe2\x96\x88", "\xe2\x96\x84", "\xc2\xa6",     "\xc3\x8c",     "\xe2\x96\x80",
    "\xc3\x93",     "\xc3\x9f",     "\xc3\x94",     "\xc3\x92",     "\xc3\xb5",     "\xc3\x95",
    "\xc2\xb5",     "\xc3\xbe",     "\xc3\x9e",     "\xc3\x9a",     "\xc3\x9b",     "\xc3\x99",
    "\xc3\xbd",     "\xc3\x9d",     "\xc2\xaf",     "\xc2\xb4",     "\xc2\xad",     "\xc2\xb1",
    "\xe2\x80\x97", "\xc2\xbe",     "\xc2\xb6",     "\xc2\xa7",     "\xc3\xb7",     "\xc2\xb8",
    "\xc2\xb0",     "\xc2\xa8",     "\xc2\xb7",     "\xc2\xb9",     "\xc2\xb3",     "\xc2\xb2",
    "\xe2\x96\xa0", "\xc2\xa0",
};

}  // namespace

std::string HtmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string CodePageCharacter(uint8_t code) {
  if (code >= 128) return kUpperHalf[code - 128];
  if (code < 32 || code == 127) return "";
  return std::string(1, static_cast<char>(code));
}

}  // namespace wdc::reader
