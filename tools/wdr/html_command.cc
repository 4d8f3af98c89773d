// wdr html: the driver as one self-contained page to look at in a browser.
#include <CLI/CLI.hpp>
#include <memory>

#include "reader/driver_image.h"
#include "reader/html_page.h"
#include "wdr/command.h"

namespace wdc::wdr {

// Adds the subcommand, with its options shared with the callback, which runs after this function
// has returned.
void AddHtmlCommand(CLI::App& app, RunStatus& status) {
  struct Options {
    std::string file;
    std::string output;
  };
  auto options = std::make_shared<Options>();
  CLI::App* html = app.add_subcommand("html", "Write the driver as one self-contained HTML page");
  html->add_option("FILE", options->file, "The compiled driver")->required();
  html->add_option("-o,--output", options->output,
                   "Write the page to PAGE.html (standard output without it)");
  html->callback([options, &status] {
    std::vector<uint8_t> bytes;
    if (!ReadInput(options->file, &bytes)) return status.raise(kStatusFailed);
    // The page is built whole before any output is begun, so an unreadable driver leaves an
    // earlier page alone. It is given the file's base name, without the folders typed.
    std::string page = reader::HtmlPage(reader::ReadDriver(bytes), BaseName(options->file));
    status.raise(WriteOutput(page, options->output));
  });
}

}  // namespace wdc::wdr
