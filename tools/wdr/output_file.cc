// Output through plain descriptors, so that every failed write is seen where it happens.
#include "wdr/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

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
    *error = "names a folder, not a file";
    return false;
  }
  std::string pattern = FolderOf(path) + "/.wdr-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) {
    *error = std::string("cannot create a file beside it: ") + std::strerror(errno);
    return false;
  }
  // mkstemp gives 0600; a written source is as readable as any other file made here.
  mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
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
  if (ok && rename(name.data(), path.c_str()) != 0) {
    *error = std::strerror(errno);
    ok = false;
  }
  if (!ok) unlink(name.data());
  return ok;
}

}  // namespace wdc::wdr
