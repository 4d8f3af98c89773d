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
  size_t n = readAheadFill_ - readAheadPos_;
  if (n > capacity) n = capacity;
  std::memcpy(buffer, readAhead_ + readAheadPos_, n);
  readAheadPos_ += n;
  *count = n;
  return 0;
}

int BufferedPlatform::flushWrites() {
  size_t count = writeFill_;
  writeFill_ = 0;
  return count == 0 ? 0 : systemWrite(writeFile_, writeBehind_, count);
}

int BufferedPlatform::write(FileHandle file, const uint8_t* bytes, size_t count) {
  if (writeFile_ != file) {
    if (writeFile_ != kNoFile && flushWrites() != 0) return kFailed;
    writeFile_ = file;
  }
  while (count > 0) {
    if (writeFill_ == sizeof(writeBehind_) && flushWrites() != 0) return kFailed;
    size_t n = sizeof(writeBehind_) - writeFill_;
    if (n > count) n = count;
    std::memcpy(writeBehind_ + writeFill_, bytes, n);
    writeFill_ += n;
    bytes += n;
    count -= n;
  }
  return 0;
}

int BufferedPlatform::seekToStart(FileHandle file) {
  if (readAheadFile_ == file) readAheadFile_ = kNoFile;
  if (writeFile_ == file && flushWrites() != 0) return kFailed;
  return systemSeekToStart(file);
}

int BufferedPlatform::close(FileHandle file) {
  const bool flushed = finishBuffers(file) == 0;
  return systemClose(file) == 0 && flushed ? 0 : kFailed;
}

int BufferedPlatform::finishBuffers(FileHandle file) {
  if (readAheadFile_ == file) readAheadFile_ = kNoFile;
  if (writeFile_ != file) return 0;
  const int flushed = flushWrites();
  writeFile_ = kNoFile;
  return flushed;
}

void BufferedPlatform::dropBuffers(FileHandle file) {
  if (readAheadFile_ == file) readAheadFile_ = kNoFile;
  if (writeFile_ == file) {
    writeFile_ = kNoFile;
    writeFill_ = 0;
  }
}

}  // namespace wdc
