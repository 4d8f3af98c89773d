// Case-insensitive mapping of folded names to host paths, one component at a time.
#include "hosts/host_paths.h"

#include <dirent.h>
#include <sys/stat.h>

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

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `directory` that `component` names, or false when there is none. An entry
// that spells the component exactly wins: in UTF-8, or byte for byte as a name copied from
// an old disk keeps its code page 850 bytes. Only then does the first entry in byte order
// that folds to it count, so that of two names folding alike each is still found by its own.
bool FindEntry(const std::string& directory, std::string_view component, std::string* found) {
  std::string spelt = CodePage850ToUtf8(component);
  if (Exists(directory + spelt)) {
    *found = std::move(spelt);
    return true;
  }
  if (spelt != component && Exists(directory + std::string(component))) {
    *found = std::string(component);
    return true;
  }
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return false;
  bool any = false;
  while (const dirent* e = ::readdir(dir)) {
    std::string_view entry = e->d_name;
    if (!SameFolded(entry, component)) continue;
    if (!any || entry < *found) *found = std::string(entry);
    any = true;
  }
  ::closedir(dir);
  return any;
}

}  // namespace

bool ResolveHostPath(const char* name, PathUse use, char currentDrive, std::string* path) {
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
    } else if (!FindEntry(resolved, component, &entry)) {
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
