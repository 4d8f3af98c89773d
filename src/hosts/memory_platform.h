// An in-memory platform: files in a map, captured console output, and injectable faults.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace wdc {

class MemoryPlatform : public Platform {
 public:
  using Bytes = std::vector<uint8_t>;

  // Files by exact name.
  std::map<std::string, Bytes> files;
  // Everything written to standard output.
  std::string console;
  // The current directory, "\" path "\".
  std::string directory = "\\WORK\\";

  // Faults; a negative value means none. An opening counts an open for reading and a move
  // to the start of a file open for reading alike: each starts a new pass over the file.
  int64_t allocationsBeforeFailure = -1;  // allocations that succeed before all others fail
  int failOpenForReadingNumber = -1;      // the n-th opening (from 1) fails
  int failReadOnOpenNumber = -1;          // reads of the n-th opening fail ...
  int64_t failReadAfterBytes = -1;        // ... once this many bytes were delivered
  int64_t failWriteAfterBytes = -1;       // writes fail once this many bytes are written
  bool failSeek = false;                  // moves to the start of an output fail
  bool failClose = false;                 // putting a complete output in place fails
  bool failCreate = false;                // creating an output fails
  size_t readChunk = 0;                   // when nonzero, reads deliver at most this many bytes

  // A run stopped at any point, as by a kill: when the platform is called for the n-th time
  // (from 1), `filesAtStop` takes what the files hold just before that call.
  int64_t stopAtCall = -1;
  std::map<std::string, Bytes> filesAtStop;
  bool stopped = false;

  // Counters for the tests.
  int opensForReading = 0;
  int64_t calls = 0;
  int64_t liveAllocations = 0;
  int64_t peakAllocatedBytes = 0;

  // The name under which an output is written until it is put in place.
  static std::string TemporaryName(const std::string& target, int number);

  ~MemoryPlatform() override;

  void writeConsole(const char* bytes, size_t count) override;
  int openForReading(const char* name, FileHandle* file) override;
  int createOutput(const char* target, FileHandle source, FileHandle* file) override;
  int commitOutput(FileHandle file, const char* target) override;
  int discardOutput(FileHandle file) override;
  int read(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) override;
  int write(FileHandle file, const uint8_t* bytes, size_t count) override;
  int seekToStart(FileHandle file) override;
  int close(FileHandle file) override;
  int remove(const char* name) override;
  void* allocate(size_t size) override;
  void release(void* block) override;
  int currentDirectory(char* buffer, size_t capacity) override;

  // Files still open: a run must leave none.
  size_t openFiles() const;

 private:
  struct Open {
    std::string name;
    size_t position = 0;
    bool writable = false;
    bool failingReads = false;
    bool inUse = false;
  };
  Open* find(FileHandle file);
  // Counts a call of the platform and takes the snapshot of a stop.
  void call();
  // Starts a pass over a file open for reading; false when that opening is to fail.
  bool startPass(Open* o);

  std::vector<Open> open_;
  int outputs_ = 0;
  int64_t bytesWritten_ = 0;
  int64_t allocatedBytes_ = 0;
  std::map<void*, size_t> blocks_;
};

}  // namespace wdc
