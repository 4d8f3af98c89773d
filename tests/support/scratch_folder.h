// A fresh folder of the host's temporary directory, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace wdc::test {

class ScratchFolder {
 public:
  // `prefix` starts the folder's name, so that a folder left behind shows its test.
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Makes a folder the current directory for its lifetime, then returns to the one before.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder);
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace wdc::test
