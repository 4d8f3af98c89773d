// Sizes of the compiler's internal buffers and tables.
#pragma once

#include <cstddef>

namespace wdc::limits {

// None of the first ones shows in what a compilation writes or prints. A test build defines
// WDC_SMALL_LIMITS to shrink them, so that the paths taken only when
// a buffer fills or a bucket is shared (a line split between two reads, a console flushed
// in the middle of a line) are taken by the smallest inputs too.
#ifdef WDC_SMALL_LIMITS
inline constexpr size_t kSourceBlockSize = 7;
inline constexpr size_t kConsoleBufferSize = 5;
inline constexpr size_t kSymbolBuckets = 2;
inline constexpr size_t kHostReadAheadSize = 3;
#else
// The source is read in blocks of this size, which the host reads into directly: as large
// as its read-ahead, so that the reader's lines are parsed where the system put them.
inline constexpr size_t kSourceBlockSize = size_t{1} << 16;
// Console output is handed to the platform in pieces of at most this size.
inline constexpr size_t kConsoleBufferSize = 4096;
// Buckets of the block-name table: a driver has at most a hundred records, and the table is
// cleared at every start, on as few pages as keep its chains short.
inline constexpr size_t kSymbolBuckets = 256;
// The host reads files ahead in pieces of this size.
inline constexpr size_t kHostReadAheadSize = size_t{1} << 16;
#endif
// The host writes files behind in pieces of this size. It keeps its size in every build:
// a full disk is reported at the line being compiled when a piece is written, so the size
// shows in that message.
inline constexpr size_t kHostWriteBehindSize = size_t{1} << 16;

}  // namespace wdc::limits
