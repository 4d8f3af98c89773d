// Case-insensitive mapping of folded names to host paths, one component at a time.
#include "hosts/host_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/chars.h"
#include "hosts/host_names.h"

namespace wdc {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// True when a directory entry (in the host's UTF-8) is the folded name component (in code
// page 850).
bool SameFolded(std::string_view hostEntry, std::string_view component) {
  std::string entry = Utf8ToCodePage850(hostEntry);
  if (entry.size() != component.size()) return false;
  for (size_t i = 0; i < entry.size(); ++i) {
    if (foldByte(static_cast<unsigned char>(entry[i])) !=
        foldByte(static_cast<unsigned char>(component[i]))) {
      return false;
    }
  }
  return true;
}

// Calls `f` with the name of every entry of `directory`; false when it cannot be read.
template <typename F>
bool ForEachEntry(const std::string& directory, ScanBuffer scan, F&& f) {
  const char* name = directory.empty() ? "." : directory.c_str();
#if defined(__linux__) && defined(__GLIBC__)
  if (scan.size >= 1024) {
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0) return false;
    for (;;) {
      const ssize_t n = ::getdents64(fd, scan.bytes, scan.size);
      if (n <= 0) break;  // the end, or an error: as with readdir, the entries so far count
      for (size_t at = 0; at < static_cast<size_t>(n);) {
        unsigned short length = 0;
        std::memcpy(&length, scan.bytes + at + offsetof(dirent64, d_reclen), sizeof(length));
        f(std::string_view(scan.bytes + at + offsetof(dirent64, d_name)));
        at += length;
      }
    }
    ::close(fd);
    return true;
  }
#else
  (void)scan;
#endif
  DIR* dir = ::opendir(name);
  if (dir == nullptr) return false;
  while (const dirent* e = ::readdir(dir)) f(std::string_view(e->d_name));
  ::closedir(dir);
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `directory` that `component` names, or false when there is none. An entry
// that spells the component exactly wins: in UTF-8, or byte for byte as a name copied from
// an old disk keeps its code page 850 bytes. Only then does the first entry in byte order
// that folds to it count, so that of two names folding alike each is still found by its own.
bool FindEntry(const std::string& directory, std::string_view component, ScanBuffer scan,
               std::string* found) {
  std::string spelt = CodePage850ToUtf8(component);
  if (Exists(directory + spelt)) {
    *found = std::move(spelt);
    return true;
  }
  if (spelt != component && Exists(directory + std::string(component))) {
    *found = std::string(component);
    return true;
  }
  bool any = false;
  ForEachEntry(directory, scan, [&](std::string_view entry) {
    if (!SameFolded(entry, component)) return;
    if (!any || entry < *found) *found = std::string(entry);
    any = true;
  });
  return any;
}

}  // namespace

bool ResolveHostPath(const char* name, PathUse use, char currentDrive, std::string* path,
                     ScanBuffer scan) {
  std::string_view rest = name;
  std::string resolved;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (foldByte(static_cast<unsigned char>(rest[0])) !=
        foldByte(static_cast<unsigned char>(currentDrive))) {
      return false;
    }
    rest.remove_prefix(2);
  }
  if (!rest.empty() && IsSeparator(rest[0])) resolved.push_back('/');

  std::vector<std::string_view> components;
  size_t start = 0;
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || IsSeparator(rest[i])) {
      if (i > start) components.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }
  if (components.empty()) return false;

  for (size_t k = 0; k < components.size(); ++k) {
    std::string_view component = components[k];
    bool last = k + 1 == components.size();
    std::string entry;
    if (component == "." || component == "..") {
      entry = std::string(component);
    } else if (!FindEntry(resolved, component, scan, &entry)) {
      if (!(last && use == PathUse::kCreate)) return false;
      entry = CodePage850ToUtf8(component);
    }
    resolved += entry;
    if (!last) resolved += '/';
  }
  *path = std::move(resolved);
  return true;
}

}  // namespace wdc
