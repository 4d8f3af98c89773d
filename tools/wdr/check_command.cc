// wdr check: validates each file and says what is wrong with it, or that it is sound.
#include <CLI/CLI.hpp>
#include <memory>

#include "reader/driver_image.h"
#include "wdr/command.h"

namespace wdc::wdr {
namespace {

// Record 0 marks a problem tied to no record, so only the offset is given; record 3 at offset 120
// reads "record 3, offset 120".
std::string Where(const reader::Problem& p) {
  if (p.record == 0) return "offset " + std::to_string(p.offset);
  return "record " + std::to_string(p.record) + ", offset " + std::to_string(p.offset);
}

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The lines of one file; kStatusFound when it is not sound.
int CheckFile(const std::string& name, const std::vector<uint8_t>& bytes, std::string* text) {
  reader::Driver d = reader::ReadDriver(bytes);
  for (const reader::Problem& p : d.problems) {
    *text += name + ": " + Where(p) + ": " + p.text + "\n";
  }
  // An empty problem list is the whole test of soundness; a single problem of whatever kind makes
  // the status 1.
  if (d.problems.empty()) {
    *text += name + ": sound, " + Plural(d.records.size(), "record", "records") + "\n";
    return kStatusDone;
  }
  *text += name + ": " + Plural(d.problems.size(), "problem", "problems") + "\n";
  return kStatusFound;
}

}  // namespace

void AddCheckCommand(CLI::App& app, RunStatus& status) {
  // The callback runs during parsing, after this function has returned, so its copy of the pointer
  // keeps the list alive; `status` is held by reference and must outlive the parse.
  auto files = std::make_shared<std::vector<std::string>>();
  CLI::App* check = app.add_subcommand("check", "Validate each file; exit 1 when one is not sound");
  check->add_option("FILE", *files, "The compiled drivers")->required();
  check->callback([files, &status] {
    for (const std::string& name : *files) {
      std::vector<uint8_t> bytes;
      if (!ReadInput(name, &bytes)) {
        // ReadInput has already printed the reason; the remaining files are still checked.
        status.raise(kStatusFailed);
        continue;
      }
      std::string text;
      int found = CheckFile(name, bytes, &text);
      int written = WriteOutput(text);
      // A failed write ends the loop, leaving later files unread; its status 2 outranks whatever
      // this file's check found.
      if (written != kStatusDone) return status.raise(written);
      status.raise(found);
    }
  });
}

}  // namespace wdc::wdr
