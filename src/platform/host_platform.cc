// POSIX implementation of the platform services.
#include "platform/host_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host_paths.h"

namespace wdc {
namespace {

// Maps the platform's file, heap and directory services to POSIX calls, with file names resolved
// by ResolveHostPath before they reach the system. Reads go through one read-ahead buffer and
// writes through one write-behind buffer, each tied to a single file at a time. A write that
// succeeds may therefore still sit in memory, and its failure can surface as late as seekToStart
// or close, whose status callers must check.
constexpr int kFailed = -1;

}  // namespace

void HostPlatform::writeConsole(const char* bytes, size_t count) {
  while (count > 0) {
    // The system may take just part of the bytes, so the loop goes on with the rest; an
    // interrupted call is repeated.
    ssize_t n = ::write(STDOUT_FILENO, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a console that cannot be written is ignored
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

int HostPlatform::openForReading(const char* name, FileHandle* file) {
  std::string path;
  if (!ResolveHostPath(name, PathUse::kExisting, currentDrive(), &path)) return kFailed;
  // Opened without blocking, so that a FIFO or a device is refused at once instead of waiting
  // for a writer; a regular file reads the same either way.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kFailed;
  struct stat st;
  // A folder also opens for reading without error, so the file type has to be checked on the open
  // descriptor. Blocking mode is restored before the handle is given out.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return kFailed;
  }
  *file = fd;
  return 0;
}

int HostPlatform::createForWriting(const char* name, FileHandle* file) {
  std::string path;
  if (!ResolveHostPath(name, PathUse::kCreate, currentDrive(), &path)) return kFailed;
  // An existing file is emptied at once, before anything is written to it.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return kFailed;
  *file = fd;
  return 0;
}

int HostPlatform::read(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) {
  // Switching files drops what was buffered, so one file is read to its end, or sought to its
  // start, before another is begun.
  if (readAheadFile_ != file) {
    readAheadFile_ = file;
    readAheadPos_ = readAheadFill_ = 0;
  }
  // The system is asked again only when the buffer is used up. A call can thus return fewer bytes
  // than `capacity` in the middle of a file; with a nonzero capacity, a count of 0 means the end.
  if (readAheadPos_ == readAheadFill_) {
    ssize_t n;
    do {
      n = ::read(file, readAhead_, sizeof(readAhead_));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return kFailed;
    readAheadPos_ = 0;
    readAheadFill_ = static_cast<size_t>(n);
  }
  size_t n = readAheadFill_ - readAheadPos_;
  if (n > capacity) n = capacity;
  std::memcpy(buffer, readAhead_ + readAheadPos_, n);
  readAheadPos_ += n;
  *count = n;
  return 0;
}

int HostPlatform::flushWrites() {
  const uint8_t* bytes = writeBehind_;
  size_t count = writeFill_;
  // Emptied before the attempt, so bytes of a failed flush are dropped and not written again by a
  // later one.
  writeFill_ = 0;
  while (count > 0) {
    ssize_t n = ::write(writeFile_, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kFailed;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return 0;
}

int HostPlatform::write(FileHandle file, const uint8_t* bytes, size_t count) {
  if (writeFile_ != file) {
    // The pending bytes belong to the previous file and must reach it before the buffer changes
    // hands.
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

int HostPlatform::seekToStart(FileHandle file) {
  // Forgetting the file makes the next read refill from the new position instead of serving old
  // bytes.
  if (readAheadFile_ == file) readAheadFile_ = kNoFile;
  // Pending bytes belong at the old position, so they are written before the move.
  if (writeFile_ == file && flushWrites() != 0) return kFailed;
  return ::lseek(file, 0, SEEK_SET) == 0 ? 0 : kFailed;
}

int HostPlatform::close(FileHandle file) {
  // The system reuses descriptor numbers: a file opened later under the same number must not find
  // this one's buffered state.
  if (readAheadFile_ == file) readAheadFile_ = kNoFile;
  bool flushed = true;
  if (writeFile_ == file) {
    flushed = flushWrites() == 0;
    writeFile_ = kNoFile;
  }
  // The descriptor is closed even when the flush failed, but success needs both.
  return ::close(file) == 0 && flushed ? 0 : kFailed;
}

int HostPlatform::remove(const char* name) {
  std::string path;
  if (!ResolveHostPath(name, PathUse::kExisting, currentDrive(), &path)) return kFailed;
  return ::unlink(path.c_str()) == 0 ? 0 : kFailed;
}

// malloc(0) may return null, which a caller would take for an exhausted heap.
void* HostPlatform::allocate(size_t size) { return std::malloc(size == 0 ? 1 : size); }

void HostPlatform::release(void* block) { std::free(block); }

int HostPlatform::currentDirectory(char* buffer, size_t capacity) {
  std::string cwd(4096, '\0');
  while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
    // ERANGE means that the path is longer than the buffer, which then doubles: 4096, 8192 and so
    // on.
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

// Joins from index 0 with single blanks and no quoting: the arguments `a` and `b c` become `a b
// c`.
std::string JoinArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace wdc
