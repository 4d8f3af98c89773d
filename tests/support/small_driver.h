// A small sound source that the program tests compile, and the banner wdc prints before it.
#pragma once

namespace wdc::test {

// One command, one typeface of one font, one model.
inline constexpr const char* kSmallDriverSource =
    "COMMANDS\r\nRESET <27>E\r\nEND_COMMANDS\r\n"
    "TYPEFACE C\r\nNAME COURIER\r\nTYPE COURIER\r\nFONT\r\nHEIGHT 120\r\nWIDTH 12\r\n"
    "COMMAND <27>(s0T\r\nEND_FONT\r\nEND_TYPEFACE\r\n"
    "MODEL\r\nNAME P1\r\nMIN_X 300\r\nMIN_Y 300\r\nTYPEFACE C\r\nEND_MODEL\r\n";

// Written out here rather than taken from the program, so that a changed banner fails.
inline constexpr const char* kBanner =
    "Printer Driver Translater Version 1.03\r\nCopyright (C) 2026 The wdc authors\r\n\r\n";

}  // namespace wdc::test
