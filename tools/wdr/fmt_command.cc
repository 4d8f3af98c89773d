// wdr fmt: driver sources in the canonical layout, checked, or rewritten in place.
#include <CLI/CLI.hpp>
#include <memory>

#include "wdr/command.h"
#include "wdr/fmt_run.h"
#include "wdr/output_file.h"

namespace wdc::wdr {

void AddFmtCommand(CLI::App& app, RunStatus& status) {
  auto args = std::make_shared<FormatCommandArgs>();
  CLI::App* fmt = app.add_subcommand(
      "fmt", "Write each source in the canonical layout (to standard output without -i)");
  fmt->add_option("FILE", args->files, "The driver sources (.WD)")->required();
  CLI::Option* check = fmt->add_flag(
      "--check", args->check, "Change nothing; name the files that are not formatted, exit 1");
  CLI::Option* inPlace =
      fmt->add_flag("-i,--in-place", args->inPlace,
                    "Rewrite each file in place (a new file in its folder, renamed over it)")
          ->excludes(check);
  fmt->add_flag("--diff", args->diff,
                "Change nothing; write what -i would change as a unified diff, exit 1 if any")
      ->excludes(check)
      ->excludes(inPlace);
  fmt->callback([args, &status] {
    // The layout goes out as it is made; a failed write is told after the files' complaints,
    // once, and nothing more is written.
    bool failed = false;
    std::string failure;
    FormatResult result = RunFormat(*args, [&](std::string_view piece) {
      if (!failed) failed = !WriteStandardOutput(std::string(piece), &failure);
    });
    for (const std::string& complaint : result.complaints) Complain(complaint);
    status.raise(result.status);
    if (failed) {
      Complain("cannot write standard output: " + failure);
      status.raise(kStatusFailed);
    }
  });
}

}  // namespace wdc::wdr
