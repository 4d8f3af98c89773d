// wdr decompile: a source that compiles back to the same bytes, or why there is none.
#include <CLI/CLI.hpp>
#include <memory>

#include "format/format.h"
#include "reader/decompile.h"
#include "reader/driver_image.h"
#include "wdr/command.h"

namespace wdc::wdr {

void AddDecompileCommand(CLI::App& app, RunStatus& status) {
  struct Options {
    std::string file;
    std::string output;
    bool literal = false;
    bool escapes = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* decompile =
      app.add_subcommand("decompile", "Write a source that compiles to the same bytes");
  decompile->add_option("FILE", options->file, "The compiled driver")->required();
  decompile->add_option("-o,--output", options->output,
                        "Write the source to OUT.WD (standard output without it)");
  CLI::Option* literal = decompile->add_flag(
      "--literal", options->literal,
      "Control bytes in commands and translations as themselves: the shortest spelling");
  decompile
      ->add_flag("--escapes", options->escapes,
                 "Control bytes as byte escapes such as <27> where the line allows (the default)")
      ->excludes(literal);
  decompile->callback([options, &status] {
    std::vector<uint8_t> bytes;
    if (!ReadInput(options->file, &bytes)) return status.raise(kStatusFailed);
    reader::DecompileOptions how;
    how.controls =
        options->literal ? reader::ControlBytes::kLiteral : reader::ControlBytes::kEscaped;
    reader::DecompileResult result =
        reader::Decompile(reader::ReadDriver(bytes), BaseName(options->file), how);
    if (!result.ok) {
      for (const std::string& why : result.reasons) Complain(options->file + ": " + why);
      Complain(options->file + ": no source compiles to these bytes");
      return status.raise(kStatusFound);
    }
    // In the layout of wdr fmt, which never changes what a source compiles to: what comes
    // out is a source as its author would keep it.
    status.raise(WriteOutput(format::FormatSource(result.source), options->output));
  });
}

}  // namespace wdc::wdr
