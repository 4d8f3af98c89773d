// A source read whole for fmt; a large regular file mapped.
#include "wdr/fmt_source.h"

#include "output/record_format.h"
#include "wdr/source_input.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace wdc::wdr {
namespace {

// Below this, a copy costs no more than a mapping.
constexpr uintmax_t kLarge = uintmax_t{256} << 10;
#if defined(MAP_POPULATE)
constexpr int kPopulate = MAP_POPULATE;  // the page tables filled at once, not page by page
#elif !defined(_WIN32)
constexpr int kPopulate = 0;
#endif

}  // namespace

void FormatInput::release() {
#ifndef _WIN32
  if (mapped_ != nullptr) munmap(const_cast<char*>(mapped_), size_);
#endif
  mapped_ = nullptr;
  size_ = 0;
}

bool FormatInput::read(const std::string& name, std::string* why) {
  release();
  read_.clear();
  if (map(name)) {
    const auto* data = reinterpret_cast<const unsigned char*>(mapped_);
    if (!format::StartsAsCompiledDriver(data, size_)) return true;
    release();
  }
  // Every other file, and every failure with its reason, as lint reads them.
  return ReadSource(name, &read_, why);
}

// A regular file of at least kLarge bytes, mapped with all its pages; false holds nothing.
bool FormatInput::map(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return false;
#else
  // Without O_NONBLOCK, opening a FIFO waits for a writer; what is opened is checked next.
  int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool large = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
               static_cast<uintmax_t>(st.st_size) >= kLarge &&
               static_cast<uintmax_t>(st.st_size) <= SIZE_MAX;
  void* at = MAP_FAILED;
  if (large) {
    at = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE | kPopulate, fd, 0);
  }
  close(fd);
  if (at == MAP_FAILED) return false;
  mapped_ = static_cast<const char*>(at);
  size_ = static_cast<size_t>(st.st_size);
  return true;
#endif
}

}  // namespace wdc::wdr
