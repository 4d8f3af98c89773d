// A fresh folder of the host's temporary directory, removed with everything in it.
#include "support/scratch_folder.h"

#include <stdlib.h>
#ifdef _WIN32
#include <process.h>
#endif

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace wdc::test {

#ifdef _WIN32
// Windows has no mkdtemp: names are tried until one is new.
ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path name =
        std::filesystem::temp_directory_path() /
        (prefix + "-" + std::to_string(_getpid()) + "-" + std::to_string(random() % 1000000000u));
    std::error_code error;
    // This is true only when the folder was newly made; a name already taken gives false, and the
    // next one is tried.
    if (std::filesystem::create_directory(name, error)) {
      path_ = name;
      return;
    }
  }
  throw std::runtime_error("cannot create a folder for " + prefix);
}
#else
ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the final name over the X's, so it needs a writable, terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  path_ = name.data();
}
#endif

// The error_code overload keeps a failed removal from throwing out of the destructor.
ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// The old directory is saved before the change. Declare this after the ScratchFolder it enters, so
// that it leaves the folder before that is removed.
WorkingFolder::WorkingFolder(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace wdc::test
