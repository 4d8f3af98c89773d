// Completion of folded names to full Windows paths, and their code page conversions.
#include "hosts/windows_paths.h"

#include <windows.h>

#include "base/chars.h"
#include "platform/code_page_850.h"

namespace wdc {
namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, wcslen(prefix), prefix) == 0;
}

// The full form of a folder, as GetFullPathNameW gives it, with a closing `\`.
bool FullFolder(const std::wstring& folder, std::wstring* full) {
  const std::wstring asked = folder.empty() ? L"." : folder;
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

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// True when a folder entry is the folded component: the same in code page 850 once both are
// folded. An entry the code page cannot spell is no name of the command line.
bool SameFolded(const wchar_t* entry, const std::wstring& component) {
  std::string a;
  std::string b;
  if (!WideToCodePage850(entry, &a) || !WideToCodePage850(component, &b)) return false;
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (foldByte(static_cast<unsigned char>(a[i])) != foldByte(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The entry of `folder` (a full path with its closing `\`) that `component` names: the entry
// of that name, whatever its case, and else the first entry, in the order of its characters,
// that folds to the same name, as names are matched on a POSIX host. False when there is none.
bool FindEntry(const std::wstring& folder, const std::wstring& component, std::wstring* found) {
  if (Exists(folder + component)) {
    *found = component;
    return true;
  }
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool any = false;
  do {
    if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0) continue;
    if (!SameFolded(entry.cFileName, component)) continue;
    if (!any || entry.cFileName < *found) *found = entry.cFileName;
    any = true;
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return any;
}

// Each folder of a full path after its drive's root, as the entry that it names.
std::wstring MatchFolders(const std::wstring& full) {
  if (full.size() < 3 || full[1] != L':' || full[2] != L'\\') return full;
  std::wstring resolved = full.substr(0, 3);
  size_t start = 3;
  for (size_t end; (end = full.find(L'\\', start)) != std::wstring::npos; start = end + 1) {
    const std::wstring component = full.substr(start, end - start);
    std::wstring entry;
    if (!FindEntry(resolved, component, &entry)) entry = component;
    resolved += entry + L'\\';
  }
  return resolved + full.substr(start);
}

bool CompletePath(std::wstring wide, bool folded, std::wstring* path) {
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  size_t leafStart = wide.find_last_of(L'\\');
  if (leafStart != std::wstring::npos) {
    ++leafStart;
  } else {
    leafStart = wide.size() >= 2 && wide[1] == L':' ? 2 : 0;
  }
  std::wstring leaf = wide.substr(leafStart);
  if (leaf.empty() || leaf == L"." || leaf == L".." || leaf.find(L':') != std::wstring::npos) {
    return false;
  }
  std::wstring folder;
  if (!FullFolder(wide.substr(0, leafStart), &folder)) return false;
  if (folded) {
    // The devices of "\\\\.\\" are no files of the command line.
    if (StartsWith(folder, L"\\\\.\\")) return false;
    folder = MatchFolders(folder);
    std::wstring entry;
    if (FindEntry(folder, leaf, &entry)) leaf = entry;
  }
  if (StartsWith(folder, L"\\\\?\\") || StartsWith(folder, L"\\\\.\\")) {
    *path = folder + leaf;
  } else if (StartsWith(folder, L"\\\\")) {
    *path = L"\\\\?\\UNC\\" + folder.substr(2) + leaf;
  } else {
    *path = L"\\\\?\\" + folder + leaf;
  }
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
  return CompletePath(CodePage850ToWide(name), true, path);
}

bool LiteralWindowsPath(std::wstring name, std::wstring* path) {
  return CompletePath(std::move(name), false, path);
}

std::wstring FolderOfPath(const std::wstring& path) {
  size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace wdc
