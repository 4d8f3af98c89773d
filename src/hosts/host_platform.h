// The platform of a POSIX host: standard output, real files, malloc and the working directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "hosts/buffered_platform.h"
#include "hosts/file_replacement.h"
#include "hosts/host_paths.h"

namespace wdc {

class HostPlatform : public BufferedPlatform {
 public:
  void writeConsole(const char* bytes, size_t count) override;
  int openForReading(const char* name, FileHandle* file) override;
  int createOutput(const char* target, FileHandle source, FileHandle* file) override;
  int commitOutput(FileHandle file, const char* target) override;
  int discardOutput(FileHandle file) override;
  int remove(const char* name) override;
  void* allocate(size_t size) override;
  void release(void* block) override;
  int currentDirectory(char* buffer, size_t capacity) override;

 protected:
  int systemRead(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) override;
  int systemWrite(FileHandle file, const uint8_t* bytes, size_t count) override;
  int systemSeekToStart(FileHandle file) override;
  int systemClose(FileHandle file) override;

 private:
  // The free end of the block buffer, where a directory is read: pages the blocks touch anyway.
  ScanBuffer scanBuffer() {
    return {reinterpret_cast<char*>(arena_ + arenaUsed_), kArenaSize - arenaUsed_};
  }

  // A compilation's few small blocks are carved from here, and malloc asked only past it:
  // a block released here stays taken until the platform ends. It lies before the fields
  // below, which the run touches anyway, so that its used part mostly shares their pages.
  static constexpr size_t kArenaSize = 4096;
  size_t arenaUsed_ = 0;
  alignas(alignof(std::max_align_t)) unsigned char arena_[kArenaSize];

  // The last file opened for reading, with its size when opened: a short read that reaches
  // that size is its end, and the read that would only say so is not asked for.
  FileHandle sizedFile_ = kNoFile;
  uint64_t sizedLength_ = 0;
  uint64_t sizedOffset_ = 0;
  bool sizedAtEnd_ = false;

  // The output being written, which takes its target's place when complete.
  FileHandle outputFile_ = kNoFile;
  FileReplacement output_;
};

// The command tail of a host process: its arguments joined with single blanks, each taken
// from the host's UTF-8 into code page 850 where it is valid UTF-8 that the code page can
// spell, and left as it is otherwise.
std::string JoinArguments(int argc, const char* const* argv);

}  // namespace wdc
