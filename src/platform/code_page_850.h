// Code page 850 and Unicode: how the bytes of names and sources meet a host's own characters.
#pragma once

namespace wdc {

// The Unicode character of one code page 850 byte; every byte has one.
char32_t CodePage850ToUnicode(unsigned char byte);
// The code page 850 byte of a Unicode character, or -1 when the code page has none.
int UnicodeToCodePage850(char32_t code);

}  // namespace wdc
