// Text for HTML pages: escaping, and the characters that byte values stand for.
#pragma once

#include <cstdint>
#include <string>

namespace wdc::reader {

// `text` with &, <, > and " as entities, and control characters, which a page may not hold,
// as U+FFFD.
std::string HtmlEscape(const std::string& text);

// What a byte value shows on the printer's code page (850): the character in UTF-8, or an
// empty text for the control characters.
std::string CodePageCharacter(uint8_t code);

}  // namespace wdc::reader
