// wdr lsp: the language server for driver sources, over standard input and output.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "lsp/server.h"
#include "wdr/command.h"

namespace wdc::wdr {

// Registers a subcommand whose callback checks the code page, runs the server over the standard
// streams and turns its result into the run's status. Registering starts nothing: the callback
// runs when the command line is parsed.
void AddLspCommand(CLI::App& app, RunStatus& status) {
  struct Options {
    std::string codePage = "850";
  };
  // The callback outlives this call, so it shares ownership of the options; `status` is held by
  // reference and must outlive the parse.
  auto options = std::make_shared<Options>();
  CLI::App* lsp = app.add_subcommand(
      "lsp",
      "Serve editors as the language server of driver sources, over standard input and output");
  lsp->add_option("--code-page", options->codePage,
                  "How sources' bytes stand for characters unless the editor says otherwise: "
                  "850, latin1 or utf-8")
      ->capture_default_str();
  lsp->footer(
      "Exit status: 0 when the session ends after shutdown; 1 when it ends before (exit comes,\n"
      "the input ends, or the editor can no longer be written to); 2 for a usage error or memory\n"
      "exhausted");
  lsp->callback([options, &status] {
    lsp::ServerOptions server;
    server.version = WDR_VERSION;
    if (!lsp::ParseCodePage(options->codePage, &server.codePage)) {
      Complain("lsp: --code-page must be 850, latin1 or utf-8, not " + options->codePage);
      return status.raise(kStatusFailed);
    }
    std::ios::sync_with_stdio(false);
    int exit = lsp::RunLanguageServer(std::cin, std::cout, std::cerr, server);
    // Any nonzero result becomes kStatusFound, which leaves kStatusFailed to the bad code page
    // above.
    status.raise(exit == 0 ? kStatusDone : kStatusFound);
  });
}

}  // namespace wdc::wdr
