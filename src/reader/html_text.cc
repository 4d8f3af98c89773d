// HTML escaping, and the characters of code page 850 in UTF-8 through the platform's table.
#include "reader/html_text.h"

#include "base/utf8.h"
#include "platform/code_page_850.h"

namespace wdc::reader {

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
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative; the c >= 0
        // test keeps them out of the control range, so they pass through whole.
        if ((c >= 0 && c < 32 && c != '\n' && c != '\t') || c == 127) {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string CodePageCharacter(uint8_t code) {
  // These codes return before the table is asked, so 32, the space, is the lowest code converted.
  if (code < 32 || code == 127) return "";
  std::string out;
  AppendUtf8(CodePage850ToUnicode(code), &out);
  return out;
}

}  // namespace wdc::reader
