// The lint run: reads the files, lints each, and prints the findings in compiler form.
#include "wdr/lint_run.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "lint/fixes.h"
#include "wdr/command.h"
#include "wdr/output_file.h"
#include "wdr/source_input.h"

namespace wdc::wdr {

using lint::Finding;
using lint::Location;
using lint::Note;
using lint::Severity;

namespace {

bool KnownWarning(std::string_view name) {
  for (const lint::WarningInfo& w : lint::Warnings()) {
    if (name == w.name) return true;
  }
  return false;
}

// The prefix of a message, such as "A.WD:3:7: ". A column of 0 means none is known and is left
// out, giving "A.WD:3: ".
std::string Place(std::string_view file, const Location& where) {
  std::string text(file);
  text += ":" + std::to_string(where.line);
  if (where.column != 0) text += ":" + std::to_string(where.column);
  return text + ": ";
}

nlohmann::json Range(const Location& where) {
  return {{"line", where.line}, {"column", where.column}, {"endColumn", where.endColumn}};
}

nlohmann::json ToJson(std::string_view file, const Finding& f, bool warningsAreErrors) {
  // Under -Werror a warning is labelled an error here, but a note stays a note.
  bool error =
      f.severity == Severity::kError || (f.severity == Severity::kWarning && warningsAreErrors);
  nlohmann::json j = Range(f.where);
  j["file"] = std::string(file);
  j["severity"] = error ? "error" : f.severity == Severity::kWarning ? "warning" : "note";
  j["text"] = f.text;
  // The key is absent for a finding without a name, whereas "notes" is there even when empty.
  if (!f.name.empty()) j["name"] = f.name;
  nlohmann::json notes = nlohmann::json::array();
  for (const Note& n : f.notes) {
    nlohmann::json note = Range(n.where);
    note["text"] = n.text;
    notes.push_back(note);
  }
  j["notes"] = notes;
  return j;
}

// The lines that tell the mends applied, each on the line of its warning in the source of
// its round.
std::string FixedLines(std::string_view file, const std::vector<lint::AppliedFix>& applied) {
  std::string text;
  for (const lint::AppliedFix& fix : applied) {
    // The end column is 0 because Place reads just the line and the first column.
    text += Place(file, Location{fix.line, fix.column, 0}) + "fixed: " + fix.text + " [-W" +
            fix.name + "]\n";
  }
  return text;
}

}  // namespace

std::string WarningList() {
  size_t width = 0;
  for (const lint::WarningInfo& w : lint::Warnings()) {
    width = std::max(width, std::string_view(w.name).size());
  }
  std::string text;
  for (const lint::WarningInfo& w : lint::Warnings()) {
    std::string name = w.name;
    // Pads to two columns past the longest name: with a longest of 10, a name of 4 gets 8 spaces.
    // The width is never below a name's size, so the subtraction cannot wrap.
    text += name + std::string(width + 2 - name.size(), ' ') + w.summary + "\n";
  }
  return text;
}

bool ApplyWarningOption(std::string_view value, LintCommandArgs* args, std::string* error) {
  // Tested before the "no-" prefix is cut off, since "no-error" would otherwise be looked up as a
  // warning called "error".
  if (value == "error" || value == "no-error") {
    args->warningsAreErrors = value == "error";
    return true;
  }
  bool off = value.substr(0, 3) == "no-";
  std::string name(off ? value.substr(3) : value);
  if (!KnownWarning(name)) {
    *error = "unknown warning -W" + std::string(value);
    return false;
  }
  std::vector<std::string>& into = off ? args->options.disable : args->options.enable;
  std::vector<std::string>& other = off ? args->options.enable : args->options.disable;
  // A name is taken out of the opposite list before it is added, so the last option wins: "x" and
  // then "no-x" leaves x in `disable` alone.
  std::erase(other, name);
  into.push_back(name);
  return true;
}

std::string FormatFinding(std::string_view file, const Finding& f, bool warningsAreErrors) {
  std::string text = Place(file, f.where);
  if (f.severity == Severity::kError) {
    text += "error: " + f.text;
  } else if (f.severity == Severity::kWarning && warningsAreErrors) {
    text += "error: " + f.text + " [-Werror=" + f.name + "]";
  } else if (f.severity == Severity::kWarning) {
    text += "warning: " + f.text + " [-W" + f.name + "]";
  } else {
    text += "note: " + f.text;
  }
  text += "\n";
  // Notes follow their finding as lines of their own, placed in the same file.
  for (const Note& n : f.notes) text += Place(file, n.where) + "note: " + n.text + "\n";
  return text;
}

// Lints each file in turn and carries on past one that cannot be read or rewritten. Text findings
// go to `err` as they are found, while JSON is gathered and written to `out` as one array at the
// end.
int RunLint(const LintCommandArgs& args, std::ostream& out, std::ostream& err) {
  bool unreadable = false;
  bool failed = false;
  nlohmann::json all = nlohmann::json::array();
  for (const std::string& file : args.files) {
    SourceBytes source;
    std::string why;
    if (!ReadSource(file, &source, &why, args.fix ? SourceHold::kInMemory : SourceHold::kMapped)) {
      err << "wdr: " << file << ": " << why << "\n";
      unreadable = true;
      continue;
    }
    std::string_view bytes = source.view();
    // Declared outside the branch because `bytes` may come to view it, and it must last until the
    // file has been linted.
    std::string fixed;
    if (args.fix) {
      std::vector<lint::AppliedFix> applied;
      fixed = lint::FixSource(bytes, args.options, &applied);
      // Through a link, the file it leads to is rewritten and the link kept, as fmt -i does.
      if (fixed != bytes && !ReplaceFile(file, fixed, AtALink::kFollow, &why)) {
        err << "wdr: cannot rewrite " << file << ": " << why << "\n";
        unreadable = true;
      } else {
        // Mends are told only once the file holds them. If the rewrite failed, `bytes` still views
        // the source as read, and the findings describe that.
        err << FixedLines(file, applied);
        bytes = fixed;
      }
    }
    for (const Finding& f : lint::LintSource(file, bytes, args.options)) {
      failed |= f.severity == Severity::kError ||
                (f.severity == Severity::kWarning && args.warningsAreErrors);
      if (args.json) {
        all.push_back(ToJson(file, f, args.warningsAreErrors));
      } else {
        err << FormatFinding(file, f, args.warningsAreErrors);
      }
    }
  }
  if (args.json) {
    // Sources are bytes of code page 850: what is not UTF-8 shows as a replacement character.
    out << all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  }
  // Flushed first, so that an error held back by buffering shows in the test of the stream.
  out.flush();
  if (!out) {
    err << "wdr: cannot write the standard output\n";
    return kStatusFailed;
  }
  // A file that could not be read or rewritten outweighs findings: one such file and one lint
  // error give kStatusFailed. Warnings alone leave kStatusDone unless they count as errors.
  if (unreadable) return kStatusFailed;
  return failed ? kStatusFound : kStatusDone;
}

}  // namespace wdc::wdr
