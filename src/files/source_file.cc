// Driver sources read by their UTF-8 names, through std::filesystem and without exceptions.
#include "files/source_file.h"

#include <fstream>
#include <iterator>

namespace wdc::files {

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
  std::ifstream in(path, std::ios::binary);
  if (in) bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in || in.bad()) {
    *why = "cannot be read";
    return false;
  }
  return true;
}

}  // namespace wdc::files
