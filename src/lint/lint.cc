// The compiler's errors of a source, from a run of the compiler in memory.
#include "lint/lint.h"

#include <cstdlib>

#include "driver/run.h"
#include "platform/memory_platform.h"

namespace wdc::lint {

std::span<const WarningInfo> Warnings() { return {}; }

std::vector<Finding> LintSource(std::string_view, std::string_view bytes, const Options&) {
  MemoryPlatform platform;
  platform.files["PRN.WD"] = MemoryPlatform::Bytes(bytes.begin(), bytes.end());
  RunCompiler(platform, "-q prn", 6);

  // Each console line is "Error PRN.WD <line>: <message>".
  const std::string_view prefix = "Error PRN.WD ";
  std::vector<Finding> findings;
  std::string_view rest = platform.console;
  while (!rest.empty()) {
    size_t end = rest.find("\r\n");
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
    Finding f;
    if (line.starts_with(prefix)) {
      line.remove_prefix(prefix.size());
      size_t colon = line.find(": ");
      f.where.line = static_cast<uint32_t>(
          std::strtoul(std::string(line.substr(0, colon)).c_str(), nullptr, 10));
      f.text = std::string(colon == std::string_view::npos ? "" : line.substr(colon + 2));
    } else {
      f.text = std::string(line);
    }
    findings.push_back(std::move(f));
  }
  return findings;
}

}  // namespace wdc::lint
