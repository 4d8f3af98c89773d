// A file replaced safely: a new hidden file beside the target, written, on the disk, and
// renamed into place, so that the target is at every moment either its old bytes or its new.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wdc {

#ifdef _WIN32
using HostPathText = std::wstring;  // a full path for the wide-character API
using ReplacementHandle = void*;    // a Win32 HANDLE
#else
using HostPathText = std::string;
using ReplacementHandle = int;  // a descriptor
#endif
extern const ReplacementHandle kNoReplacementHandle;

struct ReplacementRules {
  // A link at the target: replaced by the new file, or followed, so that the file it leads to
  // is rewritten in its own folder and the link stays.
  bool followLink = false;
  // Refuse a file the caller may not write as the system's permission check does not see it
  // for root: root is held to the write bits of the mode (on Windows: the read-only
  // attribute, which binds everyone anyway).
  bool rootKeepsReadOnly = false;
  // Refuse a file with more than one name, whose other names a rename would leave with the
  // old bytes.
  bool refuseHardLinks = false;
  // A file that must not be the target under any name or link: the source being read.
  ReplacementHandle notThisFile = kNoReplacementHandle;
};

// Why a replacement did not happen.
enum class ReplacementProblem {
  kNone,
  kNoName,        // no last component: a folder's name
  kFolder,        // a folder, or a link to one
  kNotRegular,    // a FIFO, a device, a socket
  kUnwritable,    // the caller may not write the file (`code` says why when the system said)
  kReadOnly,      // root, held to a mode without write bits
  kHardLinks,     // `links` names
  kSameFile,      // the file of `notThisFile`
  kDanglingLink,  // followed, a link that leads to no file
  kOwner,         // the new file cannot have the old one's owner and group (`code`)
  kCreate,        // no new file beside the target (`code`)
  kWrite,         // writing, syncing, closing or renaming the new file (`code`)
};

struct ReplacementFailure {
  ReplacementProblem problem = ReplacementProblem::kNone;
  unsigned long code = 0;  // errno, or GetLastError on Windows; 0 when there is none
  unsigned long links = 0;
};

// One replacement at a time per process. While the new file exists, SIGINT, SIGTERM, SIGHUP
// and SIGQUIT (on Windows: Ctrl-C, Ctrl-Break and closing the console) remove it before the
// process ends. A replacement neither committed nor discarded is discarded when destroyed.
class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  // Checks the target against `rules` and creates the new file. A regular file replaced keeps
  // its permissions, owner and group; a new name, or a link replaced, gets what creating the
  // file by name would give.
  bool begin(const HostPathText& target, const ReplacementRules& rules);

  // The new file, to write through; kNoReplacementHandle before begin or after the end.
  ReplacementHandle handle() const { return handle_; }

  // Every byte onto the new file.
  bool write(std::string_view bytes);

  // The new file on the disk, closed and renamed over the target, and the folder's entry on
  // the disk. On failure the new file is removed and the target stays as it was.
  bool commit();

  // Closes and removes the new file; false when closing it failed.
  bool discard();

  const ReplacementFailure& failure() const { return failure_; }

 private:
  bool fail(ReplacementProblem problem, unsigned long code, unsigned long links = 0);
  bool failAndDiscard(unsigned long code);

  ReplacementHandle handle_ = kNoReplacementHandle;
  HostPathText target_;     // where the new file goes: the link's file when one is followed
  HostPathText slot_;       // the new file, while it exists
  unsigned long mode_ = 0;  // the new file's permissions, given once it is written
  ReplacementFailure failure_;
};

}  // namespace wdc
