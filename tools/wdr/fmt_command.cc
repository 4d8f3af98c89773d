// wdr fmt: driver sources in the canonical layout, checked, or rewritten in place.
#include <CLI/CLI.hpp>
#include <memory>
#include <sstream>

#include "wdr/command.h"
#include "wdr/fmt_run.h"

namespace wdc::wdr {

void AddFmtCommand(CLI::App& app, RunStatus& status) {
  auto args = std::make_shared<format::FormatCommandArgs>();
  CLI::App* fmt = app.add_subcommand(
      "fmt", "Write each source in the canonical layout (to standard output without -i)");
  fmt->add_option("FILE", args->files, "The driver sources (.WD)")->required();
  CLI::Option* check = fmt->add_flag(
      "--check", args->check, "Change nothing; name the files that are not formatted, exit 1");
  fmt->add_flag("-i,--in-place", args->inPlace,
                "Rewrite each file in place (a new file in its folder, renamed over it)")
      ->excludes(check);
  fmt->callback([args, &status] {
    std::ostringstream out, err;
    int result = format::RunFormat(*args, out, err);
    std::string complaints = err.str();
    for (size_t at = 0; at < complaints.size();) {
      size_t end = complaints.find('\n', at);
      std::string line = complaints.substr(at, end - at);
      // RunFormat names the program itself.
      Complain(line.rfind("wdr: ", 0) == 0 ? line.substr(5) : line);
      at = end == std::string::npos ? complaints.size() : end + 1;
    }
    status.raise(std::max(result, WriteOutput(out.str())));
  });
}

}  // namespace wdc::wdr
