/*
 * Puts one read-ahead and one write-behind buffer between callers and the host's system calls,
 * each serving one file at a time. Reads drain the first before asking the system again. Writes
 * collect in the second until it is full and more comes, another file is written, or the file is
 * rewound, finished or closed. A new file announced before its first write can be rewound and have
 * its beginning rewritten in memory while nothing of it has gone out.
 */
#include "hosts/buffered_platform.h"

#include <cstring>

namespace wdc {
namespace {
constexpr int kFailed = -1;
}  // namespace

int BufferedPlatform::read(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) {
  if (readAheadFile_ != file) {
    readAheadFile_ = file;
    readAheadPos_ = readAheadFill_ = 0;
  }
  if (readAheadPos_ == readAheadFill_) {
    size_t n = 0;
    // A read as large as the read-ahead goes straight into the caller's buffer.
    if (capacity >= sizeof(readAhead_)) {
      if (systemRead(file, buffer, capacity, &n) != 0) return kFailed;
      *count = n;
      return 0;
    }
    if (systemRead(file, readAhead_, sizeof(readAhead_), &n) != 0) return kFailed;
    readAheadPos_ = 0;
    readAheadFill_ = n;
  }
  // May give less than `capacity` though the file has more: with 10 bytes held and 64 asked for,
  // it gives 10. A count of 0 means the end.
  size_t n = readAheadFill_ - readAheadPos_;
  if (n > capacity) n = capacity;
  std::memcpy(buffer, readAhead_ + readAheadPos_, n);
  readAheadPos_ += n;
  *count = n;
  return 0;
}

int BufferedPlatform::flushWrites(bool keepPosition) {
  const size_t count = writeFill_;
  const size_t pos = writePos_;
  // Cleared before the system is asked, so a failed write is not tried again with the same bytes.
  writeFill_ = writePos_ = 0;
  writeAtStart_ = false;
  if (count == 0) return 0;
  if (systemWrite(writeFile_, writeBehind_, count) != 0) return kFailed;
  // Held bytes rewritten from the start leave the file where they end, for what follows.
  if (pos == count || !keepPosition) return 0;
  // With 100 bytes held and 8 rewritten after a rewind, the system stands at 100 but the next byte
  // belongs at 8; writing the first 8 again puts it there.
  if (systemSeekToStart(writeFile_) != 0) return kFailed;
  return systemWrite(writeFile_, writeBehind_, pos);
}

int BufferedPlatform::write(FileHandle file, const uint8_t* bytes, size_t count) {
  if (writeFile_ != file) {
    if (writeFile_ != kNoFile && flushWrites(true) != 0) return kFailed;
    writeFile_ = file;
    writeAtStart_ = file == startedFile_;
    startedFile_ = kNoFile;
  }
  while (count > 0) {
    // A full buffer waits for a further byte, so a file of exactly its size can still be rewound
    // in memory.
    if (writePos_ == sizeof(writeBehind_) && flushWrites(true) != 0) return kFailed;
    size_t n = sizeof(writeBehind_) - writePos_;
    if (n > count) n = count;
    std::memcpy(writeBehind_ + writePos_, bytes, n);
    writePos_ += n;
    // The fill never shrinks on a rewrite: bytes past the rewritten beginning are still held.
    if (writePos_ > writeFill_) writeFill_ = writePos_;
    bytes += n;
    count -= n;
  }
  return 0;
}

int BufferedPlatform::seekToStart(FileHandle file) {
  if (readAheadFile_ == file) readAheadFile_ = kNoFile;
  if (writeFile_ == file) {
    // Nothing of the file has gone out yet: the system's position is still its start.
    if (writeAtStart_) {
      writePos_ = 0;
      return 0;
    }
    if (flushWrites(false) != 0) return kFailed;
  }
  return systemSeekToStart(file);
}

int BufferedPlatform::close(FileHandle file) {
  const bool flushed = finishBuffers(file) == 0;
  // The system's close comes first in the condition, so the handle is closed even when the flush
  // failed.
  return systemClose(file) == 0 && flushed ? 0 : kFailed;
}

void BufferedPlatform::startedOutput(FileHandle file) { startedFile_ = file; }

int BufferedPlatform::finishBuffers(FileHandle file) {
  if (readAheadFile_ == file) readAheadFile_ = kNoFile;
  if (startedFile_ == file) startedFile_ = kNoFile;
  if (writeFile_ != file) return 0;
  const int flushed = flushWrites(false);
  writeFile_ = kNoFile;
  return flushed;
}

void BufferedPlatform::dropBuffers(FileHandle file) {
  if (readAheadFile_ == file) readAheadFile_ = kNoFile;
  if (startedFile_ == file) startedFile_ = kNoFile;
  if (writeFile_ == file) {
    writeFile_ = kNoFile;
    // `write` does not flush when no file is held, so leftover bytes would end up in front of the
    // next file's.
    writeFill_ = writePos_ = 0;
    writeAtStart_ = false;
  }
}

}  // namespace wdc
