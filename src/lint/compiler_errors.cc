// Runs the compiler on an in-memory copy of the source and reads its error lines back.
#include "lint/compiler_errors.h"

#include <cstring>

#include "driver/run.h"
#include "hosts/memory_platform.h"

namespace wdc::lint {

std::vector<CompilerError> CompilerErrors(std::string_view bytes) {
  MemoryPlatform platform;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  platform.files["PRN.WD"] = MemoryPlatform::Bytes(data, data + bytes.size());
  static constexpr char kTail[] = "-q prn";
  RunCompiler(platform, kTail, sizeof(kTail) - 1);

  // Every error line is "Error PRN.WD <line>: <text>" and CR LF; the texts hold neither.
  static constexpr std::string_view kPrefix = "Error PRN.WD ";
  std::vector<CompilerError> errors;
  std::string_view out = platform.console;
  while (!out.empty()) {
    size_t end = out.find("\r\n");
    std::string_view line = out.substr(0, end);
    out = end == std::string_view::npos ? std::string_view() : out.substr(end + 2);
    if (line.substr(0, kPrefix.size()) != kPrefix) continue;
    line.remove_prefix(kPrefix.size());
    size_t colon = line.find(": ");
    if (colon == std::string_view::npos) continue;
    CompilerError e;
    bool negative = !line.empty() && line[0] == '-';
    for (size_t i = negative ? 1 : 0; i < colon; ++i) e.line = e.line * 10 + (line[i] - '0');
    if (negative) e.line = -e.line;
    e.text = std::string(line.substr(colon + 2));
    errors.push_back(std::move(e));
  }
  return errors;
}

}  // namespace wdc::lint
