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

// Serves the platform calls through a table of eight Win32 handles, where INVALID_HANDLE_VALUE
// marks a free slot and the index is the number callers hold. Names pass through WindowsPath
// before a file is opened, created or deleted. A file opened for reading owns its slot, while an
// output borrows one for a handle that belongs to output_. A single output can be open at a time,
// from createOutput until commitOutput or discardOutput ends it.
constexpr int kFailed = -1;
// ReadFile and WriteFile take a 32-bit count.
constexpr size_t kLargestTransfer = 1u << 30;

}  // namespace

WindowsPlatform::WindowsPlatform() {
  for (void*& h : handles_) h = INVALID_HANDLE_VALUE;
}

WindowsPlatform::~WindowsPlatform() {
  // Must come before the loop: it empties the output's slot, whose handle belongs to output_ and
  // would otherwise be closed here too.
  if (outputFile_ != kNoFile) discardOutput(outputFile_);
  for (void* h : handles_) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
}

// Takes ownership even on failure: with all slots full it closes the handle, so a caller that gets
// kNoFile must not close it again.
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
  // An out-of-range number gives the same value as an empty slot, so callers need one test for
  // both.
  return file >= 0 && file < kMaxFiles ? handles_[file] : INVALID_HANDLE_VALUE;
}

int WindowsPlatform::closeHandle(FileHandle file) {
  HANDLE h = handleOf(file);
  if (h == INVALID_HANDLE_VALUE) return kFailed;
  // Emptied before the close, so that the number is free even when CloseHandle fails.
  handles_[file] = INVALID_HANDLE_VALUE;
  return CloseHandle(h) ? 0 : kFailed;
}

void WindowsPlatform::writeConsole(const char* bytes, size_t count) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  // The handle is null in a process that has no standard output.
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  while (count > 0) {
    DWORD n = 0;
    // A count of 2.5 GiB goes out as 1, 1 and 0.5 GiB if each write is complete; a short write
    // advances by n and the rest is tried again.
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
    // The table does not own the handle yet, so it is closed directly.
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
  // The slot is found before the replacement begins, so a full table leaves nothing to undo.
  FileHandle f = 0;
  while (f < kMaxFiles && handles_[f] != INVALID_HANDLE_VALUE) ++f;
  if (f == kMaxFiles) return kFailed;
  ReplacementRules rules;
  rules.notThisFile = handleOf(source);
  if (!output_.begin(path, rules)) return kFailed;
  handles_[f] = output_.handle();
  outputFile_ = f;
  startedOutput(f);
  *file = f;
  return 0;
}

int WindowsPlatform::commitOutput(FileHandle file, const char* target) {
  (void)target;  // the path was completed when the output was created
  if (file != outputFile_ || file == kNoFile) return kFailed;
  // From here on neither a second commit nor the destructor can end this output again.
  outputFile_ = kNoFile;
  // Comes before the slot is emptied, because systemWrite finds the handle through the slot.
  const bool flushed = finishBuffers(file) == 0;
  handles_[file] = INVALID_HANDLE_VALUE;  // the replacement closes it
  if (!flushed) {
    dropBuffers(file);
    output_.discard();
    return kFailed;
  }
  return output_.commit() ? 0 : kFailed;
}

int WindowsPlatform::discardOutput(FileHandle file) {
  if (file != outputFile_ || file == kNoFile) return kFailed;
  outputFile_ = kNoFile;
  dropBuffers(file);
  // Emptied without CloseHandle, since the handle is ended by output_.
  handles_[file] = INVALID_HANDLE_VALUE;
  return output_.discard() ? 0 : kFailed;
}

int WindowsPlatform::systemRead(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) {
  HANDLE h = handleOf(file);
  // At the end of a file ReadFile succeeds with n at 0, so the caller sees success and a count of
  // 0.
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
    // A write of no bytes counts as a failure, or the loop would never end.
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

// malloc may return null for a size of 0, which would look like a lack of memory.
void* WindowsPlatform::allocate(size_t size) { return std::malloc(size == 0 ? 1 : size); }

void WindowsPlatform::release(void* block) { std::free(block); }

int WindowsPlatform::currentDirectory(char* buffer, size_t capacity) {
  // This size includes the closing zero, but the second call returns the length without it. For
  // "C:\a" they are 5 and 4, so n >= size means the directory grew longer between the calls.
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
  // "\a\b\" has 5 characters and needs a capacity of 6 with its closing zero.
  if (!WideToCodePage850(directory, &dos) || dos.size() + 1 > capacity) return kFailed;
  std::memcpy(buffer, dos.c_str(), dos.size() + 1);
  return 0;
}

char WindowsPlatform::currentDrive() const {
  wchar_t cwd[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, cwd);
  // A directory too long for the buffer, or one without a drive letter, is left to the base class.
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
  // Argument 0 is the program itself. The quotes are gone after the split, so "a b" c becomes a b
  // c.
  for (int i = 1; i < count; ++i) {
    if (i > 1) tail += ' ';
    std::string spelt;
    // The choice is made for a whole argument: one character outside the code page puts all of it
    // in UTF-8.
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
