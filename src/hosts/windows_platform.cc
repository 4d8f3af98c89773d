// Windows implementation of the platform services.
#include "hosts/windows_platform.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdlib>
#include <cstring>

#include "base/utf8.h"
#include "hosts/windows_paths.h"

namespace wdc {
namespace {

constexpr int kFailed = -1;
// ReadFile and WriteFile take a 32-bit count.
constexpr size_t kLargestTransfer = 1u << 30;

// The new output while it is written, so that Ctrl-C, Ctrl-Break or closing the console
// removes it. The handler runs on a thread of its own: the name stays in a fixed buffer, and
// the flag says whether it is whole.
wchar_t pendingOutput[32768];
volatile LONG pendingOutputSet = 0;

BOOL WINAPI RemovePendingOutput(DWORD event) {
  (void)event;
  // The file is open with delete sharing, so it can go while the main thread still holds it.
  if (pendingOutputSet != 0) DeleteFileW(pendingOutput);
  return FALSE;  // the default handler ends the process, as without this one
}

void InstallConsoleCleanup() {
  static bool installed = false;
  if (installed) return;
  installed = SetConsoleCtrlHandler(RemovePendingOutput, TRUE) != 0;
}

bool SetPendingOutput(const std::wstring& path) {
  if (path.size() >= sizeof(pendingOutput) / sizeof(pendingOutput[0])) return false;
  InterlockedExchange(&pendingOutputSet, 0);
  std::memcpy(pendingOutput, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
  InterlockedExchange(&pendingOutputSet, 1);
  return true;
}

void ClearPendingOutput() { InterlockedExchange(&pendingOutputSet, 0); }

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// The spelling an existing entry has in its folder, so that a replaced driver keeps its
// name; the name as given when there is no such entry.
std::wstring ExistingSpelling(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return path;
  FindClose(search);
  return FolderOfPath(path) + found.cFileName;
}

// A name beside the target for the new output, hidden by its leading '.' as on POSIX and
// unique to this process and attempt.
std::wstring SlotName(const std::wstring& path, unsigned attempt) {
  wchar_t suffix[32];
  swprintf(suffix, sizeof(suffix) / sizeof(suffix[0]), L".%08lx%04x",
           static_cast<unsigned long>(GetCurrentProcessId()), attempt);
  const std::wstring folder = FolderOfPath(path);
  return folder + L"." + path.substr(folder.size()) + suffix;
}

}  // namespace

WindowsPlatform::WindowsPlatform() {
  for (void*& h : handles_) h = INVALID_HANDLE_VALUE;
}

WindowsPlatform::~WindowsPlatform() {
  if (outputFile_ != kNoFile) discardOutput(outputFile_);
  for (void* h : handles_) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
}

FileHandle WindowsPlatform::adopt(void* handle) {
  for (int i = 0; i < kMaxFiles; ++i) {
    if (handles_[i] == INVALID_HANDLE_VALUE) {
      handles_[i] = handle;
      return i;
    }
  }
  CloseHandle(handle);
  return kNoFile;
}

void* WindowsPlatform::handleOf(FileHandle file) const {
  return file >= 0 && file < kMaxFiles ? handles_[file] : INVALID_HANDLE_VALUE;
}

int WindowsPlatform::closeHandle(FileHandle file) {
  HANDLE h = handleOf(file);
  if (h == INVALID_HANDLE_VALUE) return kFailed;
  handles_[file] = INVALID_HANDLE_VALUE;
  return CloseHandle(h) ? 0 : kFailed;
}

void WindowsPlatform::writeConsole(const char* bytes, size_t count) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  while (count > 0) {
    DWORD n = 0;
    DWORD chunk = static_cast<DWORD>(count < kLargestTransfer ? count : kLargestTransfer);
    // A console that cannot be written, or a pipe whose reader has gone, is ignored.
    if (!WriteFile(out, bytes, chunk, &n, nullptr) || n == 0) return;
    bytes += n;
    count -= n;
  }
}

int WindowsPlatform::openForReading(const char* name, FileHandle* file) {
  std::wstring path;
  if (!WindowsPath(name, &path)) return kFailed;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return kFailed;
  // Only a file on a disk: a pipe or a device is refused at once.
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(h);
    return kFailed;
  }
  FileHandle f = adopt(h);
  if (f == kNoFile) return kFailed;
  *file = f;
  return 0;
}

int WindowsPlatform::createOutput(const char* target, FileHandle source, FileHandle* file) {
  if (outputFile_ != kNoFile) return kFailed;
  std::wstring path;
  if (!WindowsPath(target, &path)) return kFailed;

  // What the target is now: a file that may be replaced, or a link, or nothing. The file a
  // link leads to is judged as on POSIX: it must not be a folder, read-only, or the source.
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    HANDLE existing = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
      if (!link) return kFailed;  // a link that leads nowhere is simply replaced
    } else {
      BY_HANDLE_FILE_INFORMATION linked;
      BY_HANDLE_FILE_INFORMATION read;
      // A device is never replaced.
      bool known = GetFileType(existing) == FILE_TYPE_DISK &&
                   GetFileInformationByHandle(existing, &linked) != 0;
      CloseHandle(existing);
      if (!known) return kFailed;
      if ((linked.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return kFailed;
      }
      HANDLE sourceHandle = handleOf(source);
      if (sourceHandle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(sourceHandle, &read) &&
          SameFile(read, linked)) {
        return kFailed;  // the source itself, under another name or through a link
      }
    }
  }
  const std::wstring folder = FolderOfPath(path);
  DWORD folderAttributes = GetFileAttributesW(folder.c_str());
  if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
      (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return kFailed;
  }

  InstallConsoleCleanup();
  HANDLE h = INVALID_HANDLE_VALUE;
  std::wstring slot;
  for (unsigned attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    slot = SlotName(path, attempt);
    h = CreateFileW(slot.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return kFailed;
  }
  if (h == INVALID_HANDLE_VALUE) return kFailed;
  FileHandle f = adopt(h);
  if (f == kNoFile || !SetPendingOutput(slot)) {
    if (f != kNoFile) closeHandle(f);
    DeleteFileW(slot.c_str());
    return kFailed;
  }
  outputFile_ = f;
  outputSlot_ = slot;
  outputPath_ = path;
  *file = f;
  return 0;
}

void WindowsPlatform::forgetOutput() {
  dropBuffers(outputFile_);
  DeleteFileW(outputSlot_.c_str());
  ClearPendingOutput();
  outputFile_ = kNoFile;
  outputSlot_.clear();
  outputPath_.clear();
}

int WindowsPlatform::commitOutput(FileHandle file, const char* target) {
  (void)target;  // the path was completed when the output was created
  if (file != outputFile_ || file == kNoFile) return kFailed;
  bool written = finishBuffers(file) == 0;
  // On the disk before it takes the target's place, so that a crash leaves either driver
  // whole.
  written = written && FlushFileBuffers(handleOf(file)) != 0;
  written = closeHandle(file) == 0 && written;
  if (!written || !MoveFileExW(outputSlot_.c_str(), ExistingSpelling(outputPath_).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    forgetOutput();
    return kFailed;
  }
  ClearPendingOutput();
  outputFile_ = kNoFile;
  outputSlot_.clear();
  outputPath_.clear();
  return 0;
}

int WindowsPlatform::discardOutput(FileHandle file) {
  if (file != outputFile_ || file == kNoFile) return kFailed;
  dropBuffers(file);
  int closed = closeHandle(file);
  forgetOutput();
  return closed;
}

int WindowsPlatform::systemRead(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) {
  HANDLE h = handleOf(file);
  DWORD n = 0;
  if (h == INVALID_HANDLE_VALUE ||
      !ReadFile(h, buffer, static_cast<DWORD>(capacity), &n, nullptr)) {
    return kFailed;
  }
  *count = n;
  return 0;
}

int WindowsPlatform::systemWrite(FileHandle file, const uint8_t* bytes, size_t count) {
  HANDLE h = handleOf(file);
  if (h == INVALID_HANDLE_VALUE) return kFailed;
  while (count > 0) {
    DWORD n = 0;
    if (!WriteFile(h, bytes, static_cast<DWORD>(count), &n, nullptr) || n == 0) return kFailed;
    bytes += n;
    count -= n;
  }
  return 0;
}

int WindowsPlatform::systemSeekToStart(FileHandle file) {
  LARGE_INTEGER start;
  start.QuadPart = 0;
  return SetFilePointerEx(handleOf(file), start, nullptr, FILE_BEGIN) ? 0 : kFailed;
}

int WindowsPlatform::systemClose(FileHandle file) { return closeHandle(file); }

int WindowsPlatform::remove(const char* name) {
  std::wstring path;
  if (!WindowsPath(name, &path)) return kFailed;
  return DeleteFileW(path.c_str()) ? 0 : kFailed;
}

void* WindowsPlatform::allocate(size_t size) { return std::malloc(size == 0 ? 1 : size); }

void WindowsPlatform::release(void* block) { std::free(block); }

int WindowsPlatform::currentDirectory(char* buffer, size_t capacity) {
  DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return kFailed;
  std::wstring cwd(size, L'\0');
  DWORD n = GetCurrentDirectoryW(size, cwd.data());
  if (n == 0 || n >= size) return kFailed;
  cwd.resize(n);
  // "C:\a\b" is written "\a\b\"; the root "C:\" is "\". A folder of a network share has no
  // drive of its own, and a folder whose name the code page cannot spell has no name here.
  if (cwd.size() < 2 || cwd[1] != L':') return kFailed;
  std::wstring directory = cwd.substr(2);
  if (directory.empty() || directory.back() != L'\\') directory += L'\\';
  std::string dos;
  if (!WideToCodePage850(directory, &dos) || dos.size() + 1 > capacity) return kFailed;
  std::memcpy(buffer, dos.c_str(), dos.size() + 1);
  return 0;
}

char WindowsPlatform::currentDrive() const {
  wchar_t cwd[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, cwd);
  if (n >= 2 && n <= MAX_PATH && cwd[1] == L':') {
    wchar_t letter = cwd[0];
    if (letter >= L'a' && letter <= L'z') letter = letter - L'a' + L'A';
    if (letter >= L'A' && letter <= L'Z') return static_cast<char>(letter);
  }
  return Platform::currentDrive();
}

std::string WindowsCommandTail() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return std::string();
  std::string tail;
  for (int i = 1; i < count; ++i) {
    if (i > 1) tail += ' ';
    std::string spelt;
    if (WideToCodePage850(arguments[i], &spelt)) {
      tail += spelt;
    } else {
      AppendUtf8OfUtf16(std::wstring_view(arguments[i]), &tail);
    }
  }
  LocalFree(arguments);
  return tail;
}

}  // namespace wdc
