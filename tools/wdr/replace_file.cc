// The output files of wdr through the host's file replacement, and what its refusals say.
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "hosts/file_replacement.h"
#include "wdr/output_file.h"

#ifdef _WIN32
#include "files/source_file.h"
#include "files/system_error.h"
#include "hosts/windows_paths.h"
#endif

namespace wdc::wdr {
namespace {

// Puts new text in a file's place, either in one call or piece by piece through an object that
// keeps its replacement open between writes. Both ways go through begin, write and commit in that
// order, under the same rules and with the same path conversion. A step that fails leaves its
// problem and system code in the replacement, and these become the caller's message.
std::string SystemText(unsigned long code) {
#ifdef _WIN32
  return files::SystemErrorText(code);
#else
  return std::strerror(static_cast<int>(code));
#endif
}

HostPathText HostPathOf(const std::string& name) {
#ifdef _WIN32
  // A full path under "\\?\", so that a name such as PRN.WD is a file as it is on POSIX.
  std::wstring given = files::PathOfName(name).wstring();
  std::wstring path;
  return LiteralWindowsPath(given, &path) ? path : given;
#else
  return name;
#endif
}

std::string FailureText(const ReplacementFailure& failure) {
  switch (failure.problem) {
    case ReplacementProblem::kNone:
      break;
    case ReplacementProblem::kNoName:
    case ReplacementProblem::kFolder:
      return "is a folder, not a file";
    case ReplacementProblem::kNotRegular:
      return "is not a regular file, and is not replaced";
    case ReplacementProblem::kUnwritable:
      // A code of 0 means there is no system error to quote, and EACCES would only repeat the
      // fixed text. Another code, such as EROFS on POSIX, adds the system's own words.
      return failure.code == 0 || failure.code == EACCES
                 ? "it is read-only: you may not write it"
                 : "it may not be written: " + SystemText(failure.code);
    case ReplacementProblem::kReadOnly:
      return "it is read-only: its mode lets no one write it, and wdr holds root to that too";
    case ReplacementProblem::kHardLinks:
      return "it has " + std::to_string(failure.links) +
             " names (hard links), and a new file would leave the others with the old text";
    case ReplacementProblem::kSameFile:
      return "is the input itself";
    case ReplacementProblem::kDanglingLink:
      return "a symbolic link to a file that does not exist";
    case ReplacementProblem::kOwner:
      return "the new file cannot keep the owner and group of the old one: " +
             SystemText(failure.code);
    case ReplacementProblem::kCreate:
      return "cannot create a file beside it: " + SystemText(failure.code);
    case ReplacementProblem::kWrite:
      return SystemText(failure.code);
  }
  // Reached for kNone, so that even a failure without a recorded problem gives a message.
  return "not replaced";
}

ReplacementRules RulesOf(AtALink link) {
  ReplacementRules rules;
  rules.followLink = link == AtALink::kFollow;
  rules.rootKeepsReadOnly = true;
  rules.refuseHardLinks = true;
  return rules;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& text, AtALink link,
                 std::string* error) {
  FileReplacement replacement;
  // The && chain stops at the first step that fails, so commit never runs on a partial text, and
  // failure() below tells of that step.
  if (replacement.begin(HostPathOf(path), RulesOf(link)) && replacement.write(text) &&
      replacement.commit()) {
    return true;
  }
  *error = FailureText(replacement.failure());
  return false;
}

FileRewrite::FileRewrite(std::string path, AtALink link) : path_(std::move(path)), link_(link) {}

// Defined here because the header only declares FileReplacement, and unique_ptr needs the complete
// type to delete it.
FileRewrite::~FileRewrite() = default;

void FileRewrite::write(std::string_view bytes) {
  if (failed_) return;
  if (replacement_ == nullptr) {
    replacement_ = std::make_unique<FileReplacement>();
    // A failed begin leaves replacement_ set, so that commit finds the reason there rather than
    // taking it for a rewrite with no pieces.
    if (!replacement_->begin(HostPathOf(path_), RulesOf(link_))) {
      failed_ = true;
      return;
    }
  }
  failed_ = !replacement_->write(bytes);
}

bool FileRewrite::commit(std::string* error) {
  // Without a call to write there is nothing to rename, and that counts as success. An empty piece
  // still begins a replacement.
  if (replacement_ == nullptr) return true;
  if (!failed_ && replacement_->commit()) return true;
  *error = FailureText(replacement_->failure());
  return false;
}

}  // namespace wdc::wdr
