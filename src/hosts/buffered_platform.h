// The file reads and writes of a host, buffered: the reader asks for small blocks and the
// writer hands over small pieces, the system is asked for large ones.
#pragma once

#include "base/limits.h"
#include "platform/platform.h"

namespace wdc {

class BufferedPlatform : public Platform {
 public:
  int read(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) final;
  int write(FileHandle file, const uint8_t* bytes, size_t count) final;
  int seekToStart(FileHandle file) final;
  int close(FileHandle file) final;

 protected:
  // The host's own calls. A read gives at most `capacity` bytes, 0 at the end; a write
  // writes all `count` bytes or fails.
  virtual int systemRead(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) = 0;
  virtual int systemWrite(FileHandle file, const uint8_t* bytes, size_t count) = 0;
  virtual int systemSeekToStart(FileHandle file) = 0;
  virtual int systemClose(FileHandle file) = 0;

  // A new file, empty and at its start: until a piece of it is written out, a move back to
  // its start rewrites the held bytes instead of asking the system.
  void startedOutput(FileHandle file);
  // Writes out what is held for `file` and lets go of it: before a file is put in place.
  int finishBuffers(FileHandle file);
  // Lets go of `file`, dropping what is held for it unwritten: before a file is thrown away.
  void dropBuffers(FileHandle file);

 private:
  // Writes out the held bytes; `keepPosition`: the file is written on after them.
  int flushWrites(bool keepPosition);

  // The small fields first, on one page: the buffers are touched only as far as they fill.
  FileHandle readAheadFile_ = kNoFile;
  size_t readAheadPos_ = 0;
  size_t readAheadFill_ = 0;

  // A driver goes out in one piece, where it fits, its prefix filled in before it goes.
  FileHandle writeFile_ = kNoFile;
  size_t writeFill_ = 0;
  size_t writePos_ = 0;               // where the next byte goes in the buffer
  bool writeAtStart_ = false;         // the buffer's first byte is the file's first byte
  FileHandle startedFile_ = kNoFile;  // a new file not written to yet

  uint8_t writeBehind_[limits::kHostWriteBehindSize];
  uint8_t readAhead_[limits::kHostReadAheadSize];
};

}  // namespace wdc
