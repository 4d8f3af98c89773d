// File-name completion: split both names into drive, directory, base name and extension,
// check each component, then take each from the first name that has it.
#include "driver/file_name_completion.h"

#include <cstring>
#include <string_view>

#include "base/chars.h"

namespace wdc {
namespace {

// Builds one path from two partial names by cutting each into views and joining the chosen ones.
// CompleteFileName drops a node prefix from both names, then has Split cut and check each, so a
// bad component fails the call even when the other name would have supplied it. The views point
// into the callers' strings, which must not overlap `result`. The current drive and directory are
// joined unchecked.
constexpr size_t kMaxDrive = 2;
constexpr size_t kMaxDirectory = 64;
constexpr size_t kMaxBase = 8;
// The limit counts the dot, so ".WDR" just fits.
constexpr size_t kMaxExtension = 4;

bool IsValidChar(unsigned char c) {
  if (c <= 0x1F || c == 0x7F) return false;
  if ((c >= 0xB0 && c <= 0xB4) || (c >= 0xB9 && c <= 0xBC) || (c >= 0xBF && c <= 0xC5) ||
      (c >= 0xC8 && c <= 0xCE) || (c >= 0xD9 && c <= 0xDC) || c == 0xDF || c == 0xFE) {
    return false;
  }
  return true;
}

bool AllValid(std::string_view s) {
  for (char c : s) {
    if (!IsValidChar(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

struct Components {
  std::string_view drive, directory, base, extension;
};

// A node prefix ("LOC::") is skipped; any other machine fails.
int SkipNode(std::string_view* name) {
  // Only a three-character machine name is recognized here. "AB::X" passes on to Split, where the
  // drive "AB:" has 3 characters and fails as a bad drive.
  if (name->size() >= 5 && (*name)[3] == ':' && (*name)[4] == ':') {
    char machine[3];
    for (size_t i = 0; i < 3; ++i) {
      machine[i] = static_cast<char>(foldByte(static_cast<unsigned char>((*name)[i])));
    }
    if (std::memcmp(machine, "LOC", 3) != 0) return kCompletionBadNode;
    name->remove_prefix(5);
  }
  return 0;
}

int Split(std::string_view name, Components* out) {
  // Separators stay with their component: "C:\A\B.TXT" gives "C:", "\A\", "B" and ".TXT". A last
  // part without a closing backslash counts as a file, and ".wdr" has an empty base.
  size_t colon = name.find(':');
  size_t driveEnd = colon == std::string_view::npos ? 0 : colon + 1;
  out->drive = name.substr(0, driveEnd);
  std::string_view rest = name.substr(driveEnd);
  size_t slash = rest.rfind('\\');
  size_t directoryEnd = slash == std::string_view::npos ? 0 : slash + 1;
  out->directory = rest.substr(0, directoryEnd);
  std::string_view file = rest.substr(directoryEnd);
  size_t dot = file.rfind('.');
  size_t baseEnd = dot == std::string_view::npos ? file.size() : dot;
  out->base = file.substr(0, baseEnd);
  out->extension = file.substr(baseEnd);

  // The order of the checks decides which code a name with several bad components returns.
  if (out->drive.size() > kMaxDrive || !AllValid(out->drive)) return kCompletionBadDrive;
  if (out->extension.size() > kMaxExtension || !AllValid(out->extension)) {
    return kCompletionBadName;
  }
  if (out->base.size() > kMaxBase || !AllValid(out->base)) return kCompletionBadName;
  if (out->directory.size() > kMaxDirectory || !AllValid(out->directory)) {
    return kCompletionBadDirectory;
  }
  return 0;
}

}  // namespace

int CompleteFileName(const char* primary, const char* secondary, const char* currentDrive,
                     const char* currentDirectory, char* result, size_t capacity) {
  std::string_view names[2] = {primary, secondary};
  for (std::string_view& n : names) {
    int s = SkipNode(&n);
    if (s != 0) return s;
  }
  Components parts[2];
  for (int i = 0; i < 2; ++i) {
    int s = Split(names[i], &parts[i]);
    if (s != 0) return s;
  }
  auto pick = [&](std::string_view Components::*field, std::string_view fallback) {
    if (!(parts[0].*field).empty()) return parts[0].*field;
    if (!(parts[1].*field).empty()) return parts[1].*field;
    return fallback;
  };
  const std::string_view taken[] = {
      pick(&Components::drive, currentDrive),
      pick(&Components::directory, currentDirectory),
      pick(&Components::base, {}),
      pick(&Components::extension, {}),
  };
  size_t used = 0;
  for (std::string_view t : taken) {
    // Equality fails too, which keeps a byte for the final zero: capacity 8 holds 7 characters.
    // Testing before the empty skip also catches a capacity of 0.
    if (used + t.size() >= capacity) return kCompletionNoRoom;
    if (t.empty()) continue;
    std::memcpy(result + used, t.data(), t.size());
    used += t.size();
  }
  result[used] = 0;
  foldUpper(result);
  return 0;
}

}  // namespace wdc
