// The replacement on a Windows host. The new file is open with delete sharing, so that the
// console's handler, which runs on a thread of its own, can remove it while it is written.
#include <windows.h>

#include <cstring>

#include "hosts/file_replacement.h"
#include "hosts/windows_paths.h"

namespace wdc {

const ReplacementHandle kNoReplacementHandle = INVALID_HANDLE_VALUE;

namespace {

// ReadFile and WriteFile take a 32-bit count.
constexpr size_t kLargestTransfer = 1u << 30;

// The new file's name for Ctrl-C, Ctrl-Break or closing the console: in a fixed buffer, with
// a flag that says whether it is whole.
wchar_t pendingOutput[32768];
volatile LONG pendingOutputSet = 0;

BOOL WINAPI RemovePendingOutput(DWORD event) {
  (void)event;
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

// The spelling an existing entry has in its folder, so that a replaced file keeps its name;
// the name as given when there is no such entry.
std::wstring ExistingSpelling(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return path;
  FindClose(search);
  return FolderOfPath(path) + found.cFileName;
}

// A name beside the target, hidden by its leading '.' as on POSIX and unique to this process
// and attempt.
std::wstring SlotName(const std::wstring& path, unsigned attempt) {
  wchar_t suffix[32];
  swprintf(suffix, sizeof(suffix) / sizeof(suffix[0]), L".%08lx%04x",
           static_cast<unsigned long>(GetCurrentProcessId()), attempt);
  const std::wstring folder = FolderOfPath(path);
  return folder + L"." + path.substr(folder.size()) + suffix;
}

// The full path of the open file, through every link.
bool FinalPath(HANDLE h, std::wstring* path) {
  DWORD size = GetFinalPathNameByHandleW(h, nullptr, 0, FILE_NAME_NORMALIZED);
  if (size == 0) return false;
  path->assign(size, L'\0');
  DWORD used = GetFinalPathNameByHandleW(h, path->data(), size, FILE_NAME_NORMALIZED);
  if (used == 0 || used >= size) return false;
  path->resize(used);
  return true;
}

}  // namespace

FileReplacement::~FileReplacement() {
  if (handle_ != kNoReplacementHandle) discard();
}

bool FileReplacement::fail(ReplacementProblem problem, unsigned long code, unsigned long links) {
  failure_ = ReplacementFailure{problem, code, links};
  return false;
}

bool FileReplacement::failAndDiscard(unsigned long code) {
  discard();
  return fail(ReplacementProblem::kCreate, code);
}

bool FileReplacement::begin(const std::wstring& target, const ReplacementRules& rules) {
  failure_ = ReplacementFailure{};
  if (handle_ != kNoReplacementHandle) return fail(ReplacementProblem::kCreate, ERROR_BUSY);
  if (target.empty() || target.back() == L'\\' || target.back() == L'/') {
    return fail(ReplacementProblem::kNoName, 0);
  }

  // What the name is now: a file that may be replaced, or a link, or nothing. The file a link
  // leads to is judged as on POSIX: it must not be a folder, read-only, or the file to avoid.
  target_ = target;
  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    HANDLE existing = CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
      if (!link) return fail(ReplacementProblem::kWrite, GetLastError());
      if (rules.followLink) return fail(ReplacementProblem::kDanglingLink, 0);
      // a link that leads nowhere is simply replaced
    } else {
      BY_HANDLE_FILE_INFORMATION linked;
      BY_HANDLE_FILE_INFORMATION avoided;
      const bool disk = GetFileType(existing) == FILE_TYPE_DISK;
      const bool known = GetFileInformationByHandle(existing, &linked) != 0;
      std::wstring final;
      const bool resolved = !(link && rules.followLink) || FinalPath(existing, &final);
      CloseHandle(existing);
      if (!known) return fail(ReplacementProblem::kWrite, GetLastError());
      if ((linked.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return fail(ReplacementProblem::kFolder, 0);
      }
      if (!disk) return fail(ReplacementProblem::kNotRegular, 0);  // a device is never replaced
      if ((linked.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return fail(ReplacementProblem::kUnwritable, 0);
      }
      if (rules.notThisFile != kNoReplacementHandle &&
          GetFileInformationByHandle(rules.notThisFile, &avoided) && SameFile(avoided, linked)) {
        return fail(ReplacementProblem::kSameFile, 0);
      }
      if (!resolved) return fail(ReplacementProblem::kWrite, GetLastError());
      if (link && rules.followLink) target_ = final;
      if ((!link || rules.followLink) && rules.refuseHardLinks && linked.nNumberOfLinks > 1) {
        return fail(ReplacementProblem::kHardLinks, 0, linked.nNumberOfLinks);
      }
    }
  }
  const std::wstring folder = FolderOfPath(target_);
  DWORD folderAttributes = GetFileAttributesW(folder.c_str());
  if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
      (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return fail(ReplacementProblem::kCreate,
                folderAttributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY);
  }

  InstallConsoleCleanup();
  HANDLE h = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    slot_ = SlotName(target_, attempt);
    h = CreateFileW(slot_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD why = GetLastError();
    slot_.clear();
    return fail(ReplacementProblem::kCreate, why);
  }
  handle_ = h;
  if (!SetPendingOutput(slot_)) return failAndDiscard(ERROR_FILENAME_EXCED_RANGE);
  return true;
}

bool FileReplacement::write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk =
        static_cast<DWORD>(bytes.size() < kLargestTransfer ? bytes.size() : kLargestTransfer);
    DWORD n = 0;
    if (!WriteFile(handle_, bytes.data(), chunk, &n, nullptr) || n == 0) {
      const DWORD why = GetLastError();
      return fail(ReplacementProblem::kWrite, why == ERROR_SUCCESS ? ERROR_DISK_FULL : why);
    }
    bytes.remove_prefix(n);
  }
  return true;
}

bool FileReplacement::commit() {
  if (handle_ == kNoReplacementHandle)
    return fail(ReplacementProblem::kWrite, ERROR_INVALID_HANDLE);
  // On the disk before it takes the target's place, so that a crash leaves either file whole.
  DWORD why = FlushFileBuffers(handle_) ? 0 : GetLastError();
  if (!CloseHandle(handle_) && why == 0) why = GetLastError();
  handle_ = kNoReplacementHandle;
  if (why == 0 && !MoveFileExW(slot_.c_str(), ExistingSpelling(target_).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    why = GetLastError();
  }
  if (why != 0) {
    DeleteFileW(slot_.c_str());
    ClearPendingOutput();
    slot_.clear();
    return fail(ReplacementProblem::kWrite, why);
  }
  ClearPendingOutput();
  slot_.clear();
  return true;
}

bool FileReplacement::discard() {
  bool closed = true;
  if (handle_ != kNoReplacementHandle) closed = CloseHandle(handle_) != 0;
  handle_ = kNoReplacementHandle;
  if (!slot_.empty()) DeleteFileW(slot_.c_str());
  ClearPendingOutput();
  slot_.clear();
  return closed;
}

}  // namespace wdc
