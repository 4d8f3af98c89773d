// Writing a command's output: to standard output, or to a file that replaces the earlier one
// only once it is complete.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace wdc {
class FileReplacement;
}

namespace wdc::wdr {

// Every byte to standard output; false with the reason in `error`.
bool WriteStandardOutput(const std::string& text, std::string* error);

// What becomes of a symbolic link at the name: replaced by the new file (-o), or followed, so
// that the file it leads to is rewritten and the link stays (fmt -i).
enum class AtALink { kReplace, kFollow };

// A new file beside the file replaced, renamed over it when written and on the disk; on any
// failure the new file is removed and the file replaced stays as it was. The new file keeps
// the permissions, owner and group of the one it replaces. A file the caller may not write
// (root included, by the mode's write bits) or that has other names is refused.
bool ReplaceFile(const std::string& path, const std::string& text, AtALink link,
                 std::string* error);

// The same replacement, its text written in pieces as it is made: the new file is created at
// the first piece, and never when there is none. Destroyed before commit, it removes the new
// file and the old one stays as it was.
class FileRewrite {
 public:
  FileRewrite(std::string path, AtALink link);
  ~FileRewrite();
  FileRewrite(const FileRewrite&) = delete;
  FileRewrite& operator=(const FileRewrite&) = delete;
  // Appends to the new file; after a failure nothing more is written.
  void write(std::string_view bytes);
  // The new file renamed over the old one, when a piece was written; false with the reason.
  bool commit(std::string* error);

 private:
  std::string path_;
  AtALink link_;
  std::unique_ptr<FileReplacement> replacement_;
  bool failed_ = false;
};

}  // namespace wdc::wdr
