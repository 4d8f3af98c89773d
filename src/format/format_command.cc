// The fmt command: formats files to standard output, checks them, or rewrites them in place.
#include "format/format_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "format/format.h"

namespace wdc::format {
namespace {

bool ReadFile(const std::string& name, std::string* bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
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
    if (!ReadFile(file, &bytes)) {
      err << "wdr: cannot read " << file << "\n";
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
      std::string why;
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
