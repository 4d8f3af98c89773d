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

  // The output is written to a new file beside its target and put in place only when it is
  // complete, so that an earlier file of that name stays whole until then and no reader ever
  // sees a partial one.
  //
  // Creates that new file, open for reading and writing, in the folder of `target`. Fails
  // when the target could not be created or replaced: a folder that does not exist or may
  // not be written, a target that is a folder or exists and may not be written, or a target
  // that is, through any link, the file `source` is open on.
  virtual int createOutput(const char* target, FileHandle source, FileHandle* file) = 0;
  // Closes the complete output and puts it in place of `target` by an atomic rename; a link
  // at the target is replaced, never written through. On failure the output is discarded
  // and the target is left as it was.
  virtual int commitOutput(FileHandle file, const char* target) = 0;
  // Closes and deletes an output that is not to be kept.
  virtual int discardOutput(FileHandle file) = 0;

  // Reads up to `capacity` bytes; `*count` is 0 at the end of the file.
  virtual int read(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) = 0;
  virtual int write(FileHandle file, const uint8_t* bytes, size_t count) = 0;
  // Moves to the start of a file, a file being read included.
  virtual int seekToStart(FileHandle file) = 0;
  // Closes a file opened for reading.
  virtual int close(FileHandle file) = 0;
  // Deletes a file by name.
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
