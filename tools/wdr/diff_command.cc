// wdr diff: what differs between two drivers, thing by thing.
#include <CLI/CLI.hpp>
#include <memory>

#include "reader/diff.h"
#include "reader/driver_image.h"
#include "wdr/command.h"

namespace wdc::wdr {

// Adds the subcommand and its callback to the app. The callback outlives this function, so it
// holds the options through a shared pointer, while `status` is held by reference and must still
// exist when the command line is parsed.
void AddDiffCommand(CLI::App& app, RunStatus& status) {
  struct Options {
    std::string a, b;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* diff =
      app.add_subcommand("diff", "List what differs between two drivers; exit 1 when they differ");
  diff->add_option("A", options->a, "The first compiled driver")->required();
  // Checked in the callback, so that its absence is told as the missing second driver.
  CLI::Option* second =
      diff->add_option("B", options->b, "The second compiled driver, to compare A with (required)");
  diff->add_flag("--json", options->json, "The changes as a JSON array");
  diff->callback([options, second, &status] {
    if (second->count() == 0) {
      throw CLI::RequiredError(
          "diff compares two drivers: the second compiled driver (B), to "
          "compare " +
              options->a + " with, is missing",
          CLI::ExitCodes::RequiredError);
    }
    std::vector<uint8_t> a, b;
    if (!ReadInput(options->a, &a) || !ReadInput(options->b, &b)) {
      return status.raise(kStatusFailed);
    }
    // Each driver goes in twice, as parsed records and as the raw bytes they were read from.
    std::vector<reader::Change> changes =
        reader::DiffDrivers(reader::ReadDriver(a), a, reader::ReadDriver(b), b);
    std::string text;
    if (options->json) {
      text = reader::ChangesJson(changes);
    } else {
      for (const reader::Change& c : changes) text += reader::FormatChange(c) + "\n";
    }
    int written = WriteOutput(text);
    // A failed write decides the status first, whatever the comparison found. After a good write,
    // an empty list of changes gives kStatusDone and even one change gives kStatusFound.
    status.raise(written != kStatusDone ? written : changes.empty() ? kStatusDone : kStatusFound);
  });
}

}  // namespace wdc::wdr
