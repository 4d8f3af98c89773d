// The fmt command: formats files to standard output, checks them, or rewrites them in place.
#include "wdr/fmt_run.h"

#ifdef _WIN32
#include <windows.h>
// The system's ReplaceFile would take the place of the one here.
#undef ReplaceFile
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "files/source_file.h"
#include "files/system_error.h"
#include "format/format.h"

namespace wdc::format {

#ifdef _WIN32
namespace {

// The full path of the regular file that `path` leads to through any links.
bool ResolvedFile(const std::filesystem::path& path, std::wstring* resolved, std::string* error) {
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *error = files::SystemErrorText(GetLastError());
    return false;
  }
  bool ok = false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) {
    *error = files::SystemErrorText(GetLastError());
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
             GetFileType(h) != FILE_TYPE_DISK) {
    *error = "not a regular file";
  } else {
    DWORD size = GetFinalPathNameByHandleW(h, nullptr, 0, FILE_NAME_NORMALIZED);
    resolved->assign(size, L'\0');
    DWORD used =
        size == 0 ? 0 : GetFinalPathNameByHandleW(h, resolved->data(), size, FILE_NAME_NORMALIZED);
    ok = used != 0 && used < size;
    if (ok) resolved->resize(used);
    if (!ok) *error = files::SystemErrorText(GetLastError());
  }
  CloseHandle(h);
  return ok;
}

// A new file beside `target`, created only if no file has its name: the name carries the
// process and an attempt count, and a name already taken is skipped.
HANDLE CreateNewBeside(const std::wstring& target, std::wstring* name, std::string* error) {
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    wchar_t suffix[32];
    swprintf(suffix, sizeof(suffix) / sizeof(suffix[0]), L".wdr-%08lx-%04x",
             static_cast<unsigned long>(GetCurrentProcessId()), attempt);
    *name = target + suffix;
    HANDLE h = CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    DWORD code = GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
      *error = files::SystemErrorText(code);
      return INVALID_HANDLE_VALUE;
    }
  }
  *error = std::strerror(EEXIST);
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE h, const std::string& bytes, std::string* error) {
  size_t done = 0;
  while (done < bytes.size()) {
    // WriteFile takes a 32-bit count.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, size_t{1} << 30));
    DWORD n = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0) {
      *error = files::SystemErrorText(GetLastError());
      return false;
    }
    done += n;
  }
  return true;
}

}  // namespace

// A new file beside the file the name leads to, renamed over it once written; the old one
// stays whole until then, and the new one is removed on any failure.
bool ReplaceFile(const std::string& name, const std::string& bytes, std::string* error) {
  std::wstring target;
  if (!ResolvedFile(files::PathOfName(name), &target, error)) return false;
  std::wstring temp;
  HANDLE h = CreateNewBeside(target, &temp, error);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(h, bytes, error);
  if (ok && !FlushFileBuffers(h)) {
    *error = files::SystemErrorText(GetLastError());
    ok = false;
  }
  if (!CloseHandle(h) && ok) {
    *error = files::SystemErrorText(GetLastError());
    ok = false;
  }
  if (ok && !MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    *error = files::SystemErrorText(GetLastError());
    ok = false;
  }
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}
#else
bool ReplaceFile(const std::string& name, const std::string& bytes, std::string* error) {
  // Through a link, the file it leads to is rewritten, in its own folder, and the link kept.
  char* resolved = ::realpath(name.c_str(), nullptr);
  if (resolved == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  const std::string target(resolved);
  std::free(resolved);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  std::string temp = target + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fchmod(fd, info.st_mode & 07777) == 0;
  ok = ok && ::fsync(fd) == 0;
  if (!ok) *error = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    *error = std::strerror(errno);
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    *error = std::strerror(errno);
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}
#endif

int RunFormat(const FormatCommandArgs& args, std::ostream& out, std::ostream& err) {
  bool failed = false;
  bool unformatted = false;
  for (const std::string& file : args.files) {
    std::string bytes;
    std::string why;
    if (!files::ReadSourceFile(file, &bytes, &why)) {
      err << "wdr: " << file << ": " << why << "\n";
      failed = true;
      continue;
    }
    std::string formatted = FormatSource(bytes);
    if (args.check) {
      if (formatted != bytes) {
        out << file << "\n";
        unformatted = true;
      }
    } else if (args.inPlace) {
      if (formatted != bytes && !ReplaceFile(file, formatted, &why)) {
        err << "wdr: cannot rewrite " << file << ": " << why << "\n";
        failed = true;
      }
    } else {
      out << formatted;
    }
  }
  out.flush();
  if (!out) {
    err << "wdr: cannot write the standard output\n";
    return kFormatUsage;
  }
  if (failed) return kFormatUsage;
  return unformatted ? kFormatUnformatted : kFormatClean;
}

}  // namespace wdc::format
