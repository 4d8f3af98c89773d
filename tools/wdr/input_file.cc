// Input files through one descriptor: fstat on what was opened, then a bounded read.
#include "wdr/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "output/record_format.h"

namespace wdc::wdr {
namespace {

std::string LimitText() {
  return "larger than any compiled driver, which has at most " +
         std::to_string(format::kMaxDriverFileSize) + " bytes";
}

// Reads until the end of the file or one byte past the limit, so that a file that grew
// after fstat is still refused.
bool ReadAll(int fd, std::vector<uint8_t>* bytes, std::string* error) {
  bytes->resize(format::kMaxDriverFileSize + 1);
  size_t used = 0;
  while (used < bytes->size()) {
    ssize_t n = read(fd, bytes->data() + used, bytes->size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  if (used > format::kMaxDriverFileSize) {
    *error = LimitText();
    return false;
  }
  bytes->resize(used);
  return true;
}

}  // namespace

bool ReadInputFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer; what is opened is checked next.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = false;
  if (fstat(fd, &st) != 0) {
    *error = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    *error = "is a directory, not a compiled driver";
  } else if (!S_ISREG(st.st_mode)) {
    *error = "is not a regular file";
  } else if (static_cast<uintmax_t>(st.st_size) > format::kMaxDriverFileSize) {
    *error = std::to_string(st.st_size) + " bytes, " + LimitText();
  } else {
    ok = ReadAll(fd, bytes, error);
  }
  close(fd);
  if (!ok) bytes->clear();
  return ok;
}

}  // namespace wdc::wdr
