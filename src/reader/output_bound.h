// How much the reader makes of a file at most. A driver holds at most 100 records and no
// byte belongs to two of them, every name and command is spelled once where it stands and
// once where it is referred to, and every table is drawn once: so each text made of a file
// (the listing, its JSON, the page, the source, the differences) grows with the file alone.
#pragma once

#include <cstddef>

namespace wdc::reader {

// At most this many bytes of text for each byte of the files read, plus kOutputBase. The
// worst files known (a model naming one typeface thousands of times, a hundred width tables
// drawn bar by bar) come to about 200 bytes per byte.
inline constexpr size_t kOutputPerInputByte = 256;
inline constexpr size_t kOutputBase = 64 * 1024;

constexpr size_t OutputBound(size_t inputBytes) {
  return kOutputBase + kOutputPerInputByte * inputBytes;
}

}  // namespace wdc::reader
