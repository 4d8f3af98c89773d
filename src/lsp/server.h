// wdr lsp: the language server over a pair of streams.
#pragma once

#include <istream>
#include <ostream>
#include <string_view>

#include "lsp/text.h"

namespace wdc::lsp {

struct ServerOptions {
  // The code page of sources unless the client's initializationOptions.codePage says otherwise.
  CodePage codePage = CodePage::k850;
  // The server's version, as initialize reports it.
  const char* version = "";
};

// Serves one client: messages from `in`, answers and notifications to `out`, a line per
// problem to `log`. Returns the exit status: 0 after shutdown and exit, 1 after an exit
// without shutdown or the end of the input.
// The code page of a name: "850" (also "cp850", "ibm850"), "latin1" (also "iso-8859-1") or
// "utf-8" (also "utf8"); false for any other name.
bool ParseCodePage(std::string_view name, CodePage* page);

int RunLanguageServer(std::istream& in, std::ostream& out, std::ostream& log,
                      const ServerOptions& options);

}  // namespace wdc::lsp
