// Output through plain descriptors, so that every failed write is seen where it happens.
#include "wdr/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hosts/pending_output.h"

namespace wdc::wdr {
namespace {

bool WriteAll(int fd, const std::string& text, std::string* error) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? std::strerror(errno) : "nothing written";
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool WriteStandardOutput(const std::string& text, std::string* error) {
  return WriteAll(STDOUT_FILENO, text, error);
}

bool ReplaceFile(const std::string& path, const std::string& text, std::string* error) {
  if (path.empty() || path.back() == '/') {
    *error = "is a folder, not a file";
    return false;
  }
  // What is there already: a folder or a device is never replaced; a link is replaced, not
  // written through; a file keeps its permissions.
  mode_t mask = umask(0);
  umask(mask);
  mode_t mode = 0666 & ~mask;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      *error = "is a folder, not a file";
      return false;
    }
    if (S_ISREG(st.st_mode)) {
      mode = st.st_mode & 07777;
    } else if (!S_ISLNK(st.st_mode)) {
      *error = "is not a regular file, and is not replaced";
      return false;
    }
  }
  // Removed by a signal that ends the run before it takes the target's place.
  std::string slot = FolderOf(path) + "/.wdr-XXXXXX";
  int fd = CreatePendingOutput(&slot);
  if (fd < 0) {
    *error = std::string("cannot create a file beside it: ") + std::strerror(errno);
    return false;
  }
  // Created 0600; a new file is as readable as any other made here.
  bool ok = fchmod(fd, mode) == 0;
  if (!ok) *error = std::strerror(errno);
  ok = ok && WriteAll(fd, text, error);
  if (ok && fsync(fd) != 0) {
    *error = std::strerror(errno);
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    *error = std::strerror(errno);
    ok = false;
  }
  if (ok && !RenamePendingOutput(path)) {
    *error = std::strerror(errno);
    ok = false;
  }
  if (!ok) RemovePendingOutput();
  return ok;
}

}  // namespace wdc::wdr
