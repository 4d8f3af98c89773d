// The replacement on a POSIX host; the new file's name is kept by the pending output, which
// a signal removes.
#include "hosts/file_replacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "hosts/pending_output.h"

namespace wdc {

const ReplacementHandle kNoReplacementHandle = -1;

namespace {

// The folder of a path, with its separator: "" for a name in the current directory.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

unsigned long Code(int error) { return static_cast<unsigned long>(error); }

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileReplacement::~FileReplacement() {
  if (handle_ != kNoReplacementHandle) discard();
}

bool FileReplacement::fail(ReplacementProblem problem, unsigned long code, unsigned long links) {
  failure_ = ReplacementFailure{problem, code, links};
  return false;
}

bool FileReplacement::begin(const std::string& target, const ReplacementRules& rules) {
  failure_ = ReplacementFailure{};
  if (handle_ != kNoReplacementHandle) return fail(ReplacementProblem::kCreate, Code(EBUSY));
  if (target.empty() || target.back() == '/') return fail(ReplacementProblem::kNoName, 0);

  // What the name is now: a file that may be replaced, a link, or nothing. A name that cannot
  // be looked at is taken as new, and creating the file beside it says why not.
  target_ = target;
  struct stat name;
  struct stat replaced {};
  bool replacesFile = false;
  if (::lstat(target.c_str(), &name) == 0) {
    if (S_ISDIR(name.st_mode)) return fail(ReplacementProblem::kFolder, 0);
    if (!S_ISREG(name.st_mode) && !S_ISLNK(name.st_mode)) {
      return fail(ReplacementProblem::kNotRegular, 0);
    }
    const bool link = S_ISLNK(name.st_mode);
    struct stat linked;
    if (::stat(target.c_str(), &linked) != 0) {
      // A link that leads nowhere is replaced like any link, and has nothing to follow.
      if (!link) return fail(ReplacementProblem::kWrite, Code(errno));
      if (rules.followLink) return fail(ReplacementProblem::kDanglingLink, 0);
    } else {
      if (S_ISDIR(linked.st_mode)) return fail(ReplacementProblem::kFolder, 0);
      if (rules.followLink && !S_ISREG(linked.st_mode)) {
        return fail(ReplacementProblem::kNotRegular, 0);
      }
      // The file the name leads to must be one the caller may write, even where a link to it
      // is only replaced: whoever names it means that file.
      if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return fail(ReplacementProblem::kUnwritable, Code(errno));
      }
      if (rules.rootKeepsReadOnly && ::geteuid() == 0 && (linked.st_mode & 0222) == 0) {
        return fail(ReplacementProblem::kReadOnly, 0);
      }
      struct stat avoided;
      if (rules.notThisFile != kNoReplacementHandle && ::fstat(rules.notThisFile, &avoided) == 0 &&
          avoided.st_dev == linked.st_dev && avoided.st_ino == linked.st_ino) {
        return fail(ReplacementProblem::kSameFile, 0);
      }
      if (!link) {
        replaced = name;
        replacesFile = true;
      } else if (rules.followLink) {
        char* resolved = ::realpath(target.c_str(), nullptr);
        if (resolved == nullptr) {
          return fail(ReplacementProblem::kWrite, Code(errno));
        }
        target_ = resolved;
        ::free(resolved);
        replaced = linked;
        replacesFile = true;
      }
      if (replacesFile && rules.refuseHardLinks && replaced.st_nlink > 1) {
        return fail(ReplacementProblem::kHardLinks, 0,
                    static_cast<unsigned long>(replaced.st_nlink));
      }
    }
  }

  // A hidden name beside the file replaced, unique to this run.
  const size_t base = FolderOf(target_).size();
  std::string slot = target_.substr(0, base) + "." + target_.substr(base) + ".XXXXXX";
  int fd = CreatePendingOutput(&slot);
  if (fd < 0) return fail(ReplacementProblem::kCreate, Code(errno));
  handle_ = fd;

  mode_t mode = 0;
  if (replacesFile) {
    // The set-user-ID and set-group-ID bits go back only to the very owner and group that had
    // them: never to a file of another user.
    struct stat made;
    if (::fstat(fd, &made) != 0) return failAndDiscard(Code(errno));
    mode = replaced.st_mode & 07777;
    if (made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid) {
      if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        const int why = errno;
        discard();
        return fail(ReplacementProblem::kOwner, Code(why));
      }
      if (::fstat(fd, &made) != 0) return failAndDiscard(Code(errno));
      if (made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid) {
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
      }
    }
  } else {
    mode = NewFileMode();
  }
  // Given when the file is written: a write by anyone but root clears the set-user-ID and
  // set-group-ID bits, and the file stays private to its owner until then.
  mode_ = mode;
  return true;
}

bool FileReplacement::failAndDiscard(unsigned long code) {
  discard();
  return fail(ReplacementProblem::kCreate, code);
}

bool FileReplacement::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(handle_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(ReplacementProblem::kWrite, Code(n < 0 ? errno : ENOSPC));
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool FileReplacement::commit() {
  if (handle_ == kNoReplacementHandle) return fail(ReplacementProblem::kWrite, Code(EBADF));
  int why = ::fchmod(handle_, static_cast<mode_t>(mode_)) == 0 ? 0 : errno;
  // On the disk before it takes the target's place, so that a crash leaves either file whole.
  if (why == 0 && ::fsync(handle_) != 0) why = errno;
  if (::close(handle_) != 0 && why == 0) why = errno;
  handle_ = kNoReplacementHandle;
  if (why == 0 && !RenamePendingOutput(target_)) why = errno;
  if (why != 0) {
    RemovePendingOutput();
    return fail(ReplacementProblem::kWrite, Code(why));
  }
  SyncFolder(FolderOf(target_));
  return true;
}

bool FileReplacement::discard() {
  bool closed = true;
  if (handle_ != kNoReplacementHandle) closed = ::close(handle_) == 0;
  handle_ = kNoReplacementHandle;
  RemovePendingOutput();
  return closed;
}

}  // namespace wdc
