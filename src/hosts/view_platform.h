// A platform over one source held by the caller, for tools that watch the compiler's walk:
// the source is read where it lies, never copied whole, and whatever the walk writes is
// dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace wdc {

class ViewPlatform final : public Platform {
 public:
  // Every name opens `source`, which must outlive the platform.
  explicit ViewPlatform(std::string_view source) : source_(source) {}

  void writeConsole(const char*, size_t) override {}
  int openForReading(const char* name, FileHandle* file) override;
  // The output is a sink: it takes every byte and keeps none.
  int createOutput(const char* target, FileHandle source, FileHandle* file) override;
  int commitOutput(FileHandle, const char*) override { return 0; }
  int discardOutput(FileHandle) override { return 0; }
  int read(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) override;
  int write(FileHandle file, const uint8_t* bytes, size_t count) override;
  int seekToStart(FileHandle file) override;
  int close(FileHandle) override { return 0; }
  int remove(const char*) override { return 0; }
  void* allocate(size_t size) override;
  void release(void* block) override;
  int currentDirectory(char* buffer, size_t capacity) override;

  static constexpr FileHandle kSource = 0;
  static constexpr FileHandle kOutput = 1;

 private:
  std::string_view source_;
  size_t position_ = 0;
};

}  // namespace wdc
