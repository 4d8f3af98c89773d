// Driver sources read by their UTF-8 names, through std::filesystem and without exceptions.
#include "files/source_file.h"

#include <fstream>

namespace wdc::files {
namespace {

// Reads in blocks as large as the file: into one buffer sized from what the file's size was,
// grown should the file have grown since.
bool ReadWhole(std::ifstream& in, uintmax_t size, std::string* bytes) {
  constexpr size_t kGrowth = size_t{1} << 16;
  size_t used = 0;
  bytes->resize(static_cast<size_t>(size) + 1);
  for (;;) {
    in.read(bytes->data() + used, static_cast<std::streamsize>(bytes->size() - used));
    used += static_cast<size_t>(in.gcount());
    if (in.bad()) return false;
    if (in.eof()) break;
    bytes->resize(bytes->size() + kGrowth);
  }
  bytes->resize(used);
  return true;
}

}  // namespace

std::filesystem::path PathOfName(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

bool ReadSourceFile(const std::string& name, std::string* bytes, std::string* why) {
  const std::filesystem::path path = PathOfName(name);
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) {
    std::error_code ignored;
    bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(path, ignored));
    *why = link && error == std::errc::no_such_file_or_directory
               ? "a symbolic link to a file that does not exist"
               : error.message();
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    *why = "not a regular file";
    return false;
  }
  uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (!in || !ReadWhole(in, error ? 0 : size, bytes)) {
    *why = "cannot be read";
    return false;
  }
  return true;
}

}  // namespace wdc::files
