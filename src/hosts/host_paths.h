// Maps a folded DOS-style file name to a path of this host.
#pragma once

#include <cstddef>
#include <string>

namespace wdc {

enum class PathUse {
  kExisting,  // every component must exist
  kCreate,    // the last component may be new; it is then spelt as folded, in UTF-8
};

// Names are in code page 850, host paths in UTF-8: a component is spelt in UTF-8, and a
// directory entry is compared in its code page 850 spelling. `\` and `/` separate directories; "C:"
// is the root when a separator follows it and the current directory otherwise; another drive letter
// names no drive. Each existing component is matched without regard to case: an exact match wins,
// else the first match in byte order. Returns false when the name cannot be mapped.
//
// A directory is read into `scan` where one is given (of 1 KiB at least), through a heap block
// of the system library otherwise.
struct ScanBuffer {
  char* bytes = nullptr;
  size_t size = 0;
};
bool ResolveHostPath(const char* name, PathUse use, char currentDrive, std::string* path,
                     ScanBuffer scan = {});

}  // namespace wdc
