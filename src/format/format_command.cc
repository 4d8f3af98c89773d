// The fmt command: formats files to standard output, checks them, or rewrites them in place.
#include "format/format_command.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "format/format.h"

namespace wdc::format {
namespace {

// The whole file; false with the reason. Only a regular file is read, so that a FIFO or a
// device is refused at once instead of waiting for a writer.
// A file name of the command line, which is UTF-8 on every host.
std::filesystem::path PathOf(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

bool ReadFile(const std::string& name, std::string* bytes, std::string* why) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(PathOf(name), error);
  if (error) {
    std::error_code ignored;
    bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(PathOf(name), ignored));
    *why = link && error == std::errc::no_such_file_or_directory
               ? "a symbolic link to a file that does not exist"
               : error.message();
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    *why = "not a regular file";
    return false;
  }
  std::ifstream in(PathOf(name), std::ios::binary);
  if (in) bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in || in.bad()) {
    *why = "cannot be read";
    return false;
  }
  return true;
}

}  // namespace

#ifdef _WIN32
// A new file beside the old one, renamed over it once written; the old one stays whole until
// then.
bool ReplaceFile(const std::string& name, const std::string& bytes, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path path = PathOf(name);
  std::error_code failure;
  if (!fs::is_regular_file(path, failure)) {
    *error = failure ? failure.message() : std::strerror(ENOENT);
    return false;
  }
  fs::path temp = path;
  temp += ".wdr-new";
  bool ok = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    ok = static_cast<bool>(out);
  }
  if (!ok) *error = std::strerror(EIO);
  if (ok) {
    fs::rename(temp, path, failure);
    ok = !failure;
    if (!ok) *error = failure.message();
  }
  if (!ok) fs::remove(temp, failure);
  return ok;
}
#else
bool ReplaceFile(const std::string& name, const std::string& bytes, std::string* error) {
  // Through a link, the file it leads to is rewritten, in its own folder, and the link kept.
  char* resolved = ::realpath(name.c_str(), nullptr);
  if (resolved == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  const std::string target(resolved);
  std::free(resolved);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  std::string temp = target + ".XXXXXX";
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
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    *error = std::strerror(errno);
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}
#endif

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
