// Completion of folded names to full Windows paths, and their code page conversions.
#include "platform/windows_paths.h"

#include <windows.h>

#include "platform/code_page_850.h"

namespace wdc {
namespace {

// Turns names in code page 850 into full Windows paths in the `\\?\` form, which Windows takes
// literally and without the usual length limit. WindowsPath splits off the last component, has
// FullFolder complete the folder, and appends the component unchanged, so that Windows does not
// trim or reinterpret it. A failed conversion or completion returns false and leaves the output
// string as it was.
bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, wcslen(prefix), prefix) == 0;
}

// The full form of a folder, as GetFullPathNameW gives it, with a closing `\`.
bool FullFolder(const std::wstring& folder, std::wstring* full) {
  const std::wstring asked = folder.empty() ? L"." : folder;
  // The first call returns the size with the terminator, the second the length without it; a
  // length not below the size means the folder changed in between and no longer fits.
  DWORD size = GetFullPathNameW(asked.c_str(), 0, nullptr, nullptr);
  if (size == 0) return false;
  std::wstring result(size, L'\0');
  DWORD n = GetFullPathNameW(asked.c_str(), size, result.data(), nullptr);
  if (n == 0 || n >= size) return false;
  result.resize(n);
  if (result.empty() || result.back() != L'\\') result += L'\\';
  *full = std::move(result);
  return true;
}

}  // namespace

std::wstring CodePage850ToWide(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (char c : text) {
    // Every character of the code page lies in the Basic Multilingual Plane.
    out += static_cast<wchar_t>(CodePage850ToUnicode(static_cast<unsigned char>(c)));
  }
  return out;
}

bool WideToCodePage850(std::wstring_view text, std::string* out) {
  std::string result;
  result.reserve(text.size());
  for (wchar_t c : text) {
    int byte = UnicodeToCodePage850(static_cast<char32_t>(c));
    if (byte < 0) return false;
    result += static_cast<char>(byte);
  }
  *out = std::move(result);
  return true;
}

bool WindowsPath(const char* name, std::wstring* path) {
  return WindowsPath(CodePage850ToWide(name), path);
}

bool WindowsPath(std::wstring wide, std::wstring* path) {
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  size_t leafStart = wide.find_last_of(L'\\');
  if (leafStart != std::wstring::npos) {
    ++leafStart;
  } else {
    // Without a backslash, `C:a.txt` splits after the colon, so its folder is the current one of
    // drive C.
    leafStart = wide.size() >= 2 && wide[1] == L':' ? 2 : 0;
  }
  const std::wstring leaf = wide.substr(leafStart);
  // In the literal form `.` and `..` would no longer be resolved, and a colon would name a stream
  // of the file.
  if (leaf.empty() || leaf == L"." || leaf == L".." || leaf.find(L':') != std::wstring::npos) {
    return false;
  }
  std::wstring folder;
  if (!FullFolder(wide.substr(0, leafStart), &folder)) return false;
  // These prefixes also begin with two backslashes, so they are tested before the network case.
  // `C:\work\` gives `\\?\C:\work\a.txt`, and `\\srv\share\` gives `\\?\UNC\srv\share\a.txt`.
  if (StartsWith(folder, L"\\\\?\\") || StartsWith(folder, L"\\\\.\\")) {
    *path = folder + leaf;
  } else if (StartsWith(folder, L"\\\\")) {
    *path = L"\\\\?\\UNC\\" + folder.substr(2) + leaf;
  } else {
    *path = L"\\\\?\\" + folder + leaf;
  }
  return true;
}

std::wstring FolderOfPath(const std::wstring& path) {
  size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace wdc
