// The shared pieces of the commands: messages, inputs and outputs.
#include "wdr/command.h"

#ifdef _WIN32
#include <io.h>

#include <cstdio>
#else
#include <unistd.h>
#endif

#include "wdr/input_file.h"
#include "wdr/output_file.h"

namespace wdc::wdr {

void Complain(const std::string& text) {
  // When even standard error fails, the exit status is all that is left to tell.
  std::string line = "wdr: " + text + "\n";
#ifdef _WIN32
  [[maybe_unused]] int n = _write(_fileno(stderr), line.data(), static_cast<unsigned>(line.size()));
#else
  [[maybe_unused]] ssize_t n = write(STDERR_FILENO, line.data(), line.size());
#endif
}

bool ReadInput(const std::string& path, std::vector<uint8_t>* bytes) {
  std::string error;
  if (ReadInputFile(path, bytes, &error)) return true;
  Complain(path + ": " + error);
  return false;
}

int WriteOutput(const std::string& text, const std::string& outputPath) {
  std::string error;
  if (outputPath.empty()) {
    if (WriteStandardOutput(text, &error)) return kStatusDone;
    Complain("cannot write standard output: " + error);
    return kStatusFailed;
  }
  if (ReplaceFile(outputPath, text, AtALink::kReplace, &error)) return kStatusDone;
  Complain("cannot write " + outputPath + ": " + error);
  return kStatusFailed;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace wdc::wdr
