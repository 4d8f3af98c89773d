// wdr dump: the whole driver, record by record, as text or as JSON.
#include <CLI/CLI.hpp>
#include <memory>

#include "reader/driver_image.h"
#include "reader/json_listing.h"
#include "reader/listing.h"
#include "wdr/command.h"

namespace wdc::wdr {

// Adds the subcommand, whose callback reads one driver and writes its listing. The options are in
// a shared pointer because the callback runs after this function has returned.
void AddDumpCommand(CLI::App& app, RunStatus& status) {
  struct Options {
    std::string file;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* dump = app.add_subcommand("dump", "List the whole driver, record by record");
  dump->add_option("FILE", options->file, "The compiled driver")->required();
  dump->add_flag("--json", options->json, "The listing as one JSON document");
  dump->callback([options, &status] {
    std::vector<uint8_t> bytes;
    if (!ReadInput(options->file, &bytes)) return status.raise(kStatusFailed);
    reader::Driver driver = reader::ReadDriver(bytes);
    std::string text;
    if (options->json) {
      text = reader::JsonListing(driver);
    } else {
      reader::Node root = reader::ListDriver(driver);
      // The text listing gets the file's name, as it was typed, as the key of its root. The JSON
      // branch hands over the driver alone.
      root.key = options->file;
      text = reader::FormatListing(root);
    }
    status.raise(WriteOutput(text));
  });
}

}  // namespace wdc::wdr
