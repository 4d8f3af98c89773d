// The fmt command: formats files to standard output, checks them, or rewrites them in place.
#include "format/format_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "format/format.h"

namespace wdc::format {
namespace {

// The whole file; false with the reason. Only a regular file is read, so that a FIFO or a
// device is refused at once instead of waiting for a writer.
bool ReadFile(const std::string& name, std::string* bytes, std::string* why) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(name, error);
  if (error) {
    *why = error.message();
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    *why = "not a regular file";
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  if (in) bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in || in.bad()) {
    *why = "cannot be read";
    return false;
  }
  return true;
}

}  // namespace

bool ReplaceFile(const std::string& name, const std::string& bytes, std::string* error) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  std::string temp = name + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fchmod(fd, info.st_mode & 07777) == 0;
  ok = ok && ::fsync(fd) == 0;
  if (!ok) *error = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    *error = std::strerror(errno);
  }
  if (ok && ::rename(temp.c_str(), name.c_str()) != 0) {
    ok = false;
    *error = std::strerror(errno);
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

int RunFormat(const FormatCommandArgs& args, std::ostream& out, std::ostream& err) {
  bool failed = false;
  bool unformatted = false;
  for (const std::string& file : args.files) {
    std::string bytes;
    std::string why;
    if (!ReadFile(file, &bytes, &why)) {
      err << "wdr: " << file << ": " << why << "\n";
      failed = true;
      continue;
    }
    std::string formatted = FormatSource(bytes);
    if (args.check) {
      if (formatted != bytes) {
        out << file << "\n";
        unformatted = true;
      }
    } else if (args.inPlace) {
      if (formatted != bytes && !ReplaceFile(file, formatted, &why)) {
        err << "wdr: cannot rewrite " << file << ": " << why << "\n";
        failed = true;
      }
    } else {
      out << formatted;
    }
  }
  out.flush();
  if (!out) {
    err << "wdr: cannot write the standard output\n";
    return kFormatUsage;
  }
  if (failed) return kFormatUsage;
  return unformatted ? kFormatUnformatted : kFormatClean;
}

}  // namespace wdc::format
