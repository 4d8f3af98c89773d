// Standard output through its plain descriptor, so that every failed write is seen where it
// happens.
#include "wdr/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

bool WriteStandardOutput(const std::string& text, std::string* error) {
  return WriteAll(STDOUT_FILENO, text, error);
}

}  // namespace wdc::wdr
