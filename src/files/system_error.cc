/*
 * Sorts a Windows error code into one of four errno values and returns the C library's text for
 * it, so several codes share one message.
 */
#include "files/system_error.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

namespace wdc::files {

std::string SystemErrorText(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return std::strerror(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::strerror(ENOSPC);
    // Any code not listed above, even 0 for success, reads as an I/O error.
    default:
      return std::strerror(EIO);
  }
}

}  // namespace wdc::files
