// Numbers, byte values and byte escapes of the driver language.
#pragma once

#include <cstdint>

namespace wdc {

class Diagnostics;
class WalkObserver;

// Reads digits of `base` (10 or 16) from the first character on; 0, -1 or -6.
int parseUnsigned(const char* text, int base, uint16_t* value);
// An optional sign, then decimal digits, within -32768..32767; 0, -1 or -6.
int parseSigned(const char* text, int16_t* value);
// A signed number of at most 255: the value itself (negative ones included), or -1 / -6.
int parseByteValue(const char* text);
// Replaces every "<n>" escape by the byte n, in place. Returns the decoded length, or 0
// after reporting "Missing > terminator". A watching tool is told of each escape that is
// no byte, by its place in the text as it was.
int decodeEscapes(char* text, Diagnostics& diagnostics, WalkObserver* observer = nullptr);

}  // namespace wdc
