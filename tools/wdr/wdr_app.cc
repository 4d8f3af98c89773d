// The wdr program: its command line, with one subcommand for each command.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>
#include <string_view>

#include "wdr/command.h"
#include "wdr/out_of_memory.h"

namespace wdc::wdr {
namespace {

// The program's own usage line names its commands; those of the commands stay CLI11's.
class WdrFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string name) const override {
    if (app->get_parent() != nullptr) return CLI::Formatter::make_usage(app, name);
    return "Usage: wdr COMMAND [OPTIONS] FILE...\n       wdr --help | --version\n";
  }
  std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override {
    std::string text = CLI::Formatter::make_subcommands(app, mode);
    const std::string label = "Subcommands:";
    size_t at = text.find(label);
    if (at != std::string::npos) text.replace(at, label.size(), "Commands:");
    return text;
  }
};

constexpr const char* kFooter =
    "Run 'wdr COMMAND --help' for the options of a command.\n"
    "\n"
    "Exit status, the same for every command but lsp:\n"
    "  0  the files are sound, the drivers equal, the sources clean or formatted, the output\n"
    "     written\n"
    "  1  problems found, the drivers differ, no source compiles to the file, a source has\n"
    "     errors or is not formatted\n"
    "  2  a usage error, a file that cannot be read, output that cannot be written, or\n"
    "     memory exhausted\n"
    "lsp: 0 when the session ends after shutdown; 1 when it ends before (exit comes, the\n"
    "input ends, or the editor can no longer be written to); 2 for a usage error or memory\n"
    "exhausted";

// The commands, in the order of the help.
struct Command {
  const char* name;
  void (*add)(CLI::App&, RunStatus&);
};
constexpr Command kCommands[] = {
    {"dump", AddDumpCommand}, {"check", AddCheckCommand}, {"decompile", AddDecompileCommand},
    {"diff", AddDiffCommand}, {"html", AddHtmlCommand},   {"lint", AddLintCommand},
    {"fmt", AddFmtCommand},   {"lsp", AddLspCommand},
};

int RunCommands(int argc, const char* const* argv) {
  // A reader that went away, or a file that reached its size limit, is a failed write like
  // any other: a message and status 2, not a silent end.
#ifndef _WIN32
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // The version alone needs no command line built: CLI11 would tell it the same way.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    return WriteOutput(std::string("wdr ") + WDR_VERSION + "\n");
  }
  RunStatus status;
  CLI::App app{
      "The toolbox around wdc: reads compiled printer drivers (.WDR), lints and formats "
      "driver sources (.WD).",
      "wdr"};
  auto formatter = std::make_shared<WdrFormatter>();
  app.formatter(formatter);
  app.set_version_flag("--version", std::string("wdr ") + WDR_VERSION);
  app.require_subcommand(1);
  app.fallthrough(false);
  // Only the command named is built: building all of them is most of what a short run does.
  // Help and errors without a command name them all.
  std::string_view first = argc > 1 ? argv[1] : "";
  bool named = std::any_of(std::begin(kCommands), std::end(kCommands),
                           [&](const Command& c) { return first == c.name; });
  for (const Command& c : kCommands) {
    if (!named || first == c.name) c.add(app, status);
  }
  // Set last, so that the commands do not take it over.
  app.footer(kFooter);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    int code = app.exit(e, out, err);
    if (code == 0) return WriteOutput(out.str());
    std::string text = err.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // The program calls its subcommands commands. A first word that names none of them is
    // told as what it is: an unknown command, not a missing one.
    const std::string missing = "A subcommand is required";
    if (text.rfind(missing, 0) == 0) {
      std::string names;
      for (const CLI::App* command : app.get_subcommands({})) {
        names += (names.empty() ? "" : ", ") + command->get_name();
      }
      if (!first.empty() && first[0] != '-') {
        text.replace(0, missing.size(),
                     "unknown command '" + std::string(first) + "'; the commands are " + names);
      } else {
        text.replace(0, missing.size(), "a command is required: " + names);
      }
    }
    Complain(text);
    return kStatusFailed;
  }
  return status.value;
}

}  // namespace

int RunWdr(int argc, const char* const* argv) {
  OutOfMemoryGuard guard;
  // Whatever ran out of memory has unwound here, and what it held is free again.
  try {
    return RunCommands(argc, argv);
  } catch (const std::bad_alloc&) {
    ComplainOutOfMemory();
    return kStatusFailed;
  }
}

}  // namespace wdc::wdr
