// Console output cut into its lines.
#pragma once

#include <string>
#include <vector>

namespace wdc::test {

// The lines of `console`, each without its CR LF; a last line without one is kept as it is.
std::vector<std::string> ConsoleLines(const std::string& console);

}  // namespace wdc::test
