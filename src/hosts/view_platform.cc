// One source read in place; outputs dropped; the heap of the C library.
#include "hosts/view_platform.h"

#include <cstdlib>
#include <cstring>

namespace wdc {

// Reads come from the caller's view through a single shared position, which opening or rewinding
// the source sets back to 0, so two readers at once would disturb each other.
int ViewPlatform::openForReading(const char*, FileHandle* file) {
  position_ = 0;
  *file = kSource;
  return 0;
}

int ViewPlatform::createOutput(const char*, FileHandle, FileHandle* file) {
  *file = kOutput;
  return 0;
}

int ViewPlatform::read(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) {
  if (file != kSource) return -1;
  // The position never passes the end, so this cannot wrap; at the end it gives a count of 0.
  size_t n = source_.size() - position_;
  if (n > capacity) n = capacity;
  if (n > 0) std::memcpy(buffer, source_.data() + position_, n);
  position_ += n;
  *count = n;
  return 0;
}

int ViewPlatform::write(FileHandle file, const uint8_t*, size_t) {
  return file == kOutput ? 0 : -1;
}

int ViewPlatform::seekToStart(FileHandle file) {
  if (file == kSource) position_ = 0;
  return 0;
}

void* ViewPlatform::allocate(size_t size) { return std::malloc(size == 0 ? 1 : size); }

void ViewPlatform::release(void* block) { std::free(block); }

int ViewPlatform::currentDirectory(char* buffer, size_t capacity) {
  // Room is needed for the backslash and its terminating zero.
  if (capacity < 2) return -1;
  std::memcpy(buffer, "\\", 2);
  return 0;
}

}  // namespace wdc
