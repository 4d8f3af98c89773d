// The fmt command: formats files to standard output, checks them, or rewrites them in place.
#include "wdr/fmt_run.h"

#include "format/format.h"
#include "wdr/command.h"
#include "wdr/output_file.h"
#include "wdr/source_input.h"

namespace wdc::wdr {

FormatResult RunFormat(const FormatCommandArgs& args) {
  FormatResult result;
  RunStatus status;
  for (const std::string& file : args.files) {
    std::string bytes;
    std::string why;
    if (!ReadSource(file, &bytes, &why)) {
      result.complaints.push_back(file + ": " + why);
      status.raise(kStatusFailed);
      continue;
    }
    std::string formatted = format::FormatSource(bytes);
    if (args.check) {
      if (formatted != bytes) {
        result.output += file + "\n";
        status.raise(kStatusFound);
      }
    } else if (args.inPlace) {
      // Through a link, the file it leads to is rewritten and the link kept.
      if (formatted != bytes && !ReplaceFile(file, formatted, AtALink::kFollow, &why)) {
        result.complaints.push_back("cannot rewrite " + file + ": " + why);
        status.raise(kStatusFailed);
      }
    } else {
      result.output += formatted;
    }
  }
  result.status = status.value;
  return result;
}

}  // namespace wdc::wdr
