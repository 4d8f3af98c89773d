// POSIX implementation of the platform services.
#include "hosts/host_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "hosts/host_names.h"
#include "hosts/host_paths.h"
#include "hosts/pending_output.h"

namespace wdc {
namespace {

constexpr int kFailed = -1;

// The folder of a host path, with its separator: "" for a name in the current directory.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void HostPlatform::writeConsole(const char* bytes, size_t count) {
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
  if (!ResolveHostPath(name, PathUse::kExisting, currentDrive(), &path)) return kFailed;
  // Opened without blocking, so that a FIFO or a device is refused at once instead of waiting
  // for a writer; a regular file reads the same either way.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kFailed;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return kFailed;
  }
  *file = fd;
  return 0;
}

int HostPlatform::createOutput(const char* target, FileHandle source, FileHandle* file) {
  if (outputFile_ != kNoFile) return kFailed;
  std::string path;
  if (!ResolveHostPath(target, PathUse::kCreate, currentDrive(), &path)) return kFailed;

  // What the target is now: it must be a file that may be replaced, or a link, or nothing.
  mode_t mode = 0666;
  bool replacesFile = false;
  struct stat name;
  if (::lstat(path.c_str(), &name) == 0) {
    if (!S_ISREG(name.st_mode) && !S_ISLNK(name.st_mode)) return kFailed;
    if (S_ISREG(name.st_mode)) {
      mode = name.st_mode & 07777;
      replacesFile = true;
    }
    struct stat linked;
    if (::stat(path.c_str(), &linked) == 0) {
      if (S_ISDIR(linked.st_mode) || ::access(path.c_str(), W_OK) != 0) return kFailed;
      struct stat read;
      if (source != kNoFile && ::fstat(source, &read) == 0 && read.st_dev == linked.st_dev &&
          read.st_ino == linked.st_ino) {
        return kFailed;  // the source itself, under another name or through a link
      }
    }
  }
  if (!replacesFile) {
    // A new file, or one in a link's place, gets the permissions that creating it by name
    // would give.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }

  // A hidden name beside the target, unique to this run.
  const std::string_view full = path;
  const size_t slash = full.rfind('/');
  const size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  std::string slot;
  slot.reserve(full.size() + 8);
  slot.append(full.substr(0, base)).append(1, '.').append(full.substr(base)).append(".XXXXXX");
  int fd = CreatePendingOutput(&slot);
  if (fd < 0) return kFailed;
  if (::fchmod(fd, mode) != 0) {
    ::close(fd);
    RemovePendingOutput();
    return kFailed;
  }
  outputFile_ = fd;
  outputPath_ = path;
  *file = fd;
  return 0;
}

void HostPlatform::forgetOutput() {
  dropBuffers(outputFile_);
  RemovePendingOutput();
  outputFile_ = kNoFile;
  outputPath_.clear();
}

int HostPlatform::commitOutput(FileHandle file, const char* target) {
  (void)target;  // the path was resolved when the output was created
  if (file != outputFile_ || file == kNoFile) return kFailed;
  bool written = finishBuffers(file) == 0;
  // On the disk before it takes the target's place, so that a crash leaves either driver
  // whole.
  written = written && ::fsync(file) == 0;
  written = ::close(file) == 0 && written;
  if (!written || !RenamePendingOutput(outputPath_)) {
    outputFile_ = kNoFile;
    forgetOutput();
    return kFailed;
  }
  SyncFolder(FolderOf(outputPath_));
  outputFile_ = kNoFile;
  outputPath_.clear();
  return 0;
}

int HostPlatform::discardOutput(FileHandle file) {
  if (file != outputFile_ || file == kNoFile) return kFailed;
  int closed = ::close(file);
  forgetOutput();
  return closed == 0 ? 0 : kFailed;
}

int HostPlatform::systemRead(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) {
  ssize_t n;
  do {
    n = ::read(file, buffer, capacity);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return kFailed;
  *count = static_cast<size_t>(n);
  return 0;
}

int HostPlatform::systemWrite(FileHandle file, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = ::write(file, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kFailed;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return 0;
}

int HostPlatform::systemSeekToStart(FileHandle file) {
  return ::lseek(file, 0, SEEK_SET) == 0 ? 0 : kFailed;
}

int HostPlatform::systemClose(FileHandle file) { return ::close(file) == 0 ? 0 : kFailed; }

int HostPlatform::remove(const char* name) {
  std::string path;
  if (!ResolveHostPath(name, PathUse::kExisting, currentDrive(), &path)) return kFailed;
  return ::unlink(path.c_str()) == 0 ? 0 : kFailed;
}

void* HostPlatform::allocate(size_t size) { return std::malloc(size == 0 ? 1 : size); }

void HostPlatform::release(void* block) { std::free(block); }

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

std::string JoinArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) tail += ' ';
    tail += Utf8ToCodePage850(argv[i]);
  }
  return tail;
}

}  // namespace wdc
