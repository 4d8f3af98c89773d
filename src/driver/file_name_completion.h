// Completes a file name from two partial names and the current drive and directory.
#pragma once

#include <cstddef>

namespace wdc {

inline constexpr int kCompletionBadNode = -19;
inline constexpr int kCompletionBadDrive = -41;
inline constexpr int kCompletionBadName = -38;
inline constexpr int kCompletionBadDirectory = -42;
inline constexpr int kCompletionNoRoom = -8;

// Each component (drive, directory, base name, extension) of the result comes from the
// primary name, else from the secondary name; the drive and the directory fall back to
// `currentDrive` ("C:") and `currentDirectory` ("\WORK\"). The result is folded to upper
// case. Returns 0 or a negative code; after a failure the result is undefined.
int CompleteFileName(const char* primary, const char* secondary, const char* currentDrive,
                     const char* currentDirectory, char* result, size_t capacity);

}  // namespace wdc
