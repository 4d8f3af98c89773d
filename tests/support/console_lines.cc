// Console output cut into its lines.
#include "support/console_lines.h"

namespace wdc::test {

// Cuts the text at each CR LF; a final CR LF adds no empty line, blank lines in between become
// empty strings, and empty input gives none.
std::vector<std::string> ConsoleLines(const std::string& console) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < console.size()) {
    size_t end = console.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(console.substr(start));
      break;
    }
    lines.push_back(console.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace wdc::test
