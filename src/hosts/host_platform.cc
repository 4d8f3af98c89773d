// POSIX implementation of the platform services.
#include "hosts/host_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "hosts/host_names.h"
#include "hosts/host_paths.h"

namespace wdc {
namespace {

// Serves files, console and blocks through POSIX calls, the int methods returning 0 or kFailed.
// Names go through ResolveHostPath before a file is touched, and its directory scan borrows the
// end of the arena that allocate has not handed out yet. The last file opened for reading is
// followed through systemRead, systemSeekToStart and systemClose, so that its end can be told
// without one more call. One output is under way at a time: createOutput starts it, and
// commitOutput or discardOutput must end it before the next.
constexpr int kFailed = -1;

}  // namespace

void HostPlatform::writeConsole(const char* bytes, size_t count) {
  // A write may take only part of the bytes: when 60 of 100 are taken, the loop comes back for the
  // other 40.
  while (count > 0) {
    ssize_t n = ::write(STDOUT_FILENO, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a console that cannot be written is ignored
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

int HostPlatform::openForReading(const char* name, FileHandle* file) {
  std::string path;
  if (!ResolveHostPath(name, PathUse::kExisting, currentDrive(), &path, scanBuffer()))
    return kFailed;
  // Opened without blocking, so that a FIFO or a device is refused at once instead of waiting
  // for a writer; a regular file reads the same either way, and the flag stays (a read that
  // would block all the same clears it).
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kFailed;
  struct stat st;
  // The check is made on the open descriptor, so that it judges the very file that will be read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kFailed;
  }
  // Only the newest file is followed; an earlier one still open is read on without the shortcut.
  sizedFile_ = fd;
  sizedLength_ = static_cast<uint64_t>(st.st_size);
  sizedOffset_ = 0;
  sizedAtEnd_ = false;
  *file = fd;
  return 0;
}

int HostPlatform::createOutput(const char* target, FileHandle source, FileHandle* file) {
  if (outputFile_ != kNoFile) return kFailed;
  std::string path;
  if (!ResolveHostPath(target, PathUse::kCreate, currentDrive(), &path, scanBuffer()))
    return kFailed;
  ReplacementRules rules;
  rules.notThisFile = source;
  if (!output_.begin(path, rules)) return kFailed;
  outputFile_ = output_.handle();
  startedOutput(outputFile_);
  *file = outputFile_;
  return 0;
}

int HostPlatform::commitOutput(FileHandle file, const char* target) {
  (void)target;  // the path was resolved when the output was created
  if (file != outputFile_ || file == kNoFile) return kFailed;
  // Cleared before anything can fail, so that a second commit or discard of this handle is
  // refused.
  outputFile_ = kNoFile;
  if (finishBuffers(file) != 0) {
    dropBuffers(file);
    output_.discard();
    return kFailed;
  }
  return output_.commit() ? 0 : kFailed;
}

int HostPlatform::discardOutput(FileHandle file) {
  if (file != outputFile_ || file == kNoFile) return kFailed;
  outputFile_ = kNoFile;
  dropBuffers(file);
  return output_.discard() ? 0 : kFailed;
}

int HostPlatform::systemRead(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) {
  const bool sized = file == sizedFile_;
  if (sized && sizedAtEnd_) {
    *count = 0;
    return 0;
  }
  ssize_t n;
  bool blocking = false;
  for (;;) {
    n = ::read(file, buffer, capacity);
    if (n >= 0) break;
    if (errno == EINTR) continue;
    // A file system that honours the flag on a regular file: the read waits as any other.
    if (errno != EAGAIN || blocking) return kFailed;
    // Blocking mode is set once; a second EAGAIN is a failure, not another round.
    blocking = true;
    if (::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK) != 0) return kFailed;
  }
  *count = static_cast<size_t>(n);
  if (sized) {
    sizedOffset_ += *count;
    // With 10 bytes in the file and room for 4096, the first read is short and reaches the size,
    // so the next answers 0 without a system call. A file of exactly 4096 bytes fills the buffer
    // and still needs the real read.
    sizedAtEnd_ = *count > 0 && *count < capacity && sizedOffset_ == sizedLength_;
  }
  return 0;
}

int HostPlatform::systemWrite(FileHandle file, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = ::write(file, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure, since trying again might never end.
    if (n <= 0) return kFailed;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return 0;
}

int HostPlatform::systemSeekToStart(FileHandle file) {
  if (::lseek(file, 0, SEEK_SET) != 0) return kFailed;
  if (file == sizedFile_) {
    // Without this reset, a file read to its end would seem empty on the next pass.
    sizedOffset_ = 0;
    sizedAtEnd_ = false;
  }
  return 0;
}

int HostPlatform::systemClose(FileHandle file) {
  // The system reuses descriptor numbers, so a later file must not inherit this one's size and
  // offset.
  if (file == sizedFile_) sizedFile_ = kNoFile;
  return ::close(file) == 0 ? 0 : kFailed;
}

int HostPlatform::remove(const char* name) {
  std::string path;
  if (!ResolveHostPath(name, PathUse::kExisting, currentDrive(), &path, scanBuffer()))
    return kFailed;
  return ::unlink(path.c_str()) == 0 ? 0 : kFailed;
}

void* HostPlatform::allocate(size_t size) {
  constexpr size_t kAlign = alignof(std::max_align_t);
  // Whole alignment units keep the next block aligned: with a unit of 16, 20 bytes take 32 and an
  // empty block takes 16.
  const size_t rounded = size == 0 ? kAlign : (size + kAlign - 1) / kAlign * kAlign;
  // The test of size itself is needed because rounding a huge size wraps to a small number.
  if (size <= kArenaSize && rounded <= kArenaSize - arenaUsed_) {
    void* block = arena_ + arenaUsed_;
    arenaUsed_ += rounded;
    return block;
  }
  return std::malloc(size == 0 ? 1 : size);
}

void HostPlatform::release(void* block) {
  // Compared as integers, since the block may come from malloc and so lie outside the arena; null
  // falls through to free, which ignores it.
  const auto at = reinterpret_cast<uintptr_t>(block);
  const auto arena = reinterpret_cast<uintptr_t>(arena_);
  if (at >= arena && at < arena + kArenaSize) return;
  std::free(block);
}

int HostPlatform::currentDirectory(char* buffer, size_t capacity) {
  std::string cwd(4096, '\0');
  while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) return kFailed;
    cwd.resize(cwd.size() * 2);
  }
  cwd.resize(std::strlen(cwd.c_str()));
  // "/a/b" is written "\a\b\"; the root "/" is "\".
  std::string dos;
  for (char c : cwd) dos += c == '/' ? '\\' : c;
  if (dos.empty() || dos.back() != '\\') dos += '\\';
  if (dos.size() + 1 > capacity) return kFailed;
  std::memcpy(buffer, dos.c_str(), dos.size() + 1);
  return 0;
}

// The arguments "a" and "b c" give "a b c"; a count of zero or less gives an empty tail.
std::string JoinArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) tail += ' ';
    tail += Utf8ToCodePage850(argv[i]);
  }
  return tail;
}

}  // namespace wdc
