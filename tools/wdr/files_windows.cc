// Input and standard output of wdr on Windows: full paths under "\\?\", so that a name such as
// PRN.WD is a file as it is on POSIX, and one handle per file.
#include <windows.h>
// The system's ReplaceFile would take the place of wdr's own.
#undef ReplaceFile

#include <vector>

#include "base/utf8.h"
#include "files/system_error.h"
#include "hosts/windows_paths.h"
#include "output/record_format.h"
#include "wdr/input_file.h"
#include "wdr/output_file.h"

namespace wdc::wdr {
namespace {

std::wstring HostPath(const std::string& name) {
  std::wstring wide;
  AppendUtf16(name, &wide);
  std::wstring path;
  if (LiteralWindowsPath(wide, &path)) return path;
  return wide;
}

std::string LimitText() {
  return "larger than any compiled driver, which has at most " +
         std::to_string(format::kMaxDriverFileSize) + " bytes";
}

bool WriteAll(HANDLE h, const std::string& text, std::string* error) {
  size_t done = 0;
  while (done < text.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 30));
    DWORD n = 0;
    if (!WriteFile(h, text.data() + done, chunk, &n, nullptr) || n == 0) {
      *error = n == 0 && GetLastError() == ERROR_SUCCESS ? "nothing written"
                                                         : files::SystemErrorText(GetLastError());
      return false;
    }
    done += n;
  }
  return true;
}

}  // namespace

bool ReadInputFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  HANDLE h = CreateFileW(HostPath(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *error = files::SystemErrorText(GetLastError());
    return false;
  }
  bool ok = false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) {
    *error = files::SystemErrorText(GetLastError());
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *error = "is a directory, not a compiled driver";
  } else if (GetFileType(h) != FILE_TYPE_DISK) {
    *error = "is not a regular file";
  } else {
    uint64_t size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (size > format::kMaxDriverFileSize) {
      *error = std::to_string(size) + " bytes, " + LimitText();
    } else {
      // One byte past the limit, so that a file that grew since is still refused.
      bytes->resize(format::kMaxDriverFileSize + 1);
      size_t used = 0;
      ok = true;
      while (used < bytes->size()) {
        DWORD n = 0;
        if (!ReadFile(h, bytes->data() + used, static_cast<DWORD>(bytes->size() - used), &n,
                      nullptr)) {
          *error = files::SystemErrorText(GetLastError());
          ok = false;
          break;
        }
        if (n == 0) break;
        used += n;
      }
      if (ok && used > format::kMaxDriverFileSize) {
        *error = LimitText();
        ok = false;
      }
      bytes->resize(used);
    }
  }
  CloseHandle(h);
  if (!ok) bytes->clear();
  return ok;
}

bool WriteStandardOutput(const std::string& text, std::string* error) {
  return WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), text, error);
}

}  // namespace wdc::wdr
