// The host services the compiler runs on: console, files, heap and current directory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdc {

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

// Every operation returns 0 on success and a negative status on failure. Files are named
// by their folded names as the command line gives them; each implementation decides how
// such a name maps to a file of its own.
class Platform {
 public:
  virtual ~Platform() = default;

  // Standard output, as raw bytes.
  virtual void writeConsole(const char* bytes, size_t count) = 0;

  // Opens an existing regular file for reading, positioned at its start.
  virtual int openForReading(const char* name, FileHandle* file) = 0;
  // Creates a file, or empties an existing one, open for reading and writing.
  virtual int createForWriting(const char* name, FileHandle* file) = 0;
  // Reads up to `capacity` bytes; `*count` is 0 at the end of the file.
  virtual int read(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) = 0;
  virtual int write(FileHandle file, const uint8_t* bytes, size_t count) = 0;
  virtual int seekToStart(FileHandle file) = 0;
  virtual int close(FileHandle file) = 0;
  virtual int remove(const char* name) = 0;

  // Heap blocks; `allocate` returns nullptr when the heap is exhausted.
  virtual void* allocate(size_t size) = 0;
  virtual void release(void* block) = 0;

  // The current directory of the current drive, written "\" path "\" ("\" alone at the
  // root), zero-terminated into `buffer`. Fails when it does not fit.
  virtual int currentDirectory(char* buffer, size_t capacity) = 0;
  // The current drive letter (upper case).
  virtual char currentDrive() const { return 'C'; }
};

}  // namespace wdc
