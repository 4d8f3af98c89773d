// wdr lint: the compiler's errors with their columns, and warnings for what it passes silently.
#ifdef _WIN32
#include <io.h>

#include <cstdio>
#else
#include <unistd.h>
#endif

#include <CLI/CLI.hpp>
#include <memory>
#include <sstream>

#include "wdr/command.h"
#include "wdr/lint_run.h"

namespace wdc::wdr {
namespace {

// Findings go to standard error as they are, without the program's name before them.
void WriteStandardError(const std::string& text) {
  size_t done = 0;
  // A write may take only part of the text, so the loop goes on from the first byte not yet
  // written.
  while (done < text.size()) {
#ifdef _WIN32
    int n = _write(_fileno(stderr), text.data() + done, static_cast<unsigned>(text.size() - done));
#else
    ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
#endif
    if (n <= 0) return;  // the exit status still tells
    done += static_cast<size_t>(n);
  }
}

}  // namespace

// Adds the subcommand. The warning options are tried while the command line is parsed and applied
// again in the callback, which runs the lint with its text gathered in memory and then writes it
// out.
void AddLintCommand(CLI::App& app, RunStatus& status) {
  struct Options {
    std::vector<std::string> files;
    std::vector<std::string> warnings;
    bool json = false;
    bool fix = false;
    bool list = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* lint = app.add_subcommand(
      "lint",
      "Report the compiler's errors with their columns, and warnings for what it "
      "passes silently");
  // Not marked as required, because --list works without files. The callback makes the check
  // instead.
  CLI::Option* files = lint->add_option("FILE", options->files, "The driver sources (.WD)");
  // Each -W takes just one value, so a source named after it is still read as FILE. Repeated ones
  // add up in order.
  lint->add_option("-W", options->warnings,
                   "-W<name> or -Wno-<name> switches a warning on or off; -Werror makes "
                   "warnings errors")
      ->allow_extra_args(false)
      ->type_name("NAME")
      ->check(
          [](const std::string& value) {
            // The value is applied to throwaway arguments just to learn whether it is valid. To
            // CLI11 an empty string means accepted, and other text is the error shown.
            LintCommandArgs scratch;
            std::string error;
            return ApplyWarningOption(value, &scratch, &error) ? std::string() : error;
          },
          "WARNING");
  lint->add_flag("--json", options->json, "Write the findings as a JSON array on standard output");
  lint->add_flag("--fix", options->fix,
                 "Apply the mends of the warnings that have one, rewriting each file in place, "
                 "then report what is left");
  lint->add_flag("--list", options->list,
                 "List every warning, with what it is about, and lint nothing")
      ->excludes(files);
  lint->footer(
      "--fix tells each mend on standard error as FILE:LINE:COL: fixed: TEXT [-WNAME] and never "
      "changes a line that holds an error.\n"
      "In a source, the comment '! wdr-lint: disable=NAME[,NAME...]' at the end of a line "
      "silences those warnings on that line, and '! wdr-lint: disable-file=NAME[,NAME...]' on a "
      "line of its own silences them in the whole file; 'all' names every warning. Errors are "
      "never silenced.");
  lint->callback([options, &status] {
    if (options->list) {
      status.raise(WriteOutput(WarningList()));
      return;
    }
    if (options->files.empty()) throw CLI::RequiredError("FILE");
    LintCommandArgs args;
    args.files = options->files;
    args.json = options->json;
    args.fix = options->fix;
    // Applied in the order given, so a later option overrides an earlier one for the same warning.
    // The error is ignored because the check on -W has already refused bad values.
    for (const std::string& value : options->warnings) {
      std::string error;
      ApplyWarningOption(value, &args, &error);
    }
    std::ostringstream out, err;
    int result = RunLint(args, out, err);
    WriteStandardError(err.str());
    // Only JSON uses standard output. Taking the larger status lets a failed write override the
    // lint's result, which relies on graver statuses having higher numbers.
    if (options->json) result = std::max(result, WriteOutput(out.str()));
    status.raise(result);
  });
}

}  // namespace wdc::wdr
