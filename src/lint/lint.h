// Lint of driver sources: the compiler's own errors, plus warnings for the traps it passes
// silently.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>
namespace wdc::lint {
enum class Severity { kError, kWarning, kNote };
// 1-based line; 1-based byte column within the line, 0 when unknown; endColumn one past the
// last byte of the range, 0 when unknown.
struct Location {
  uint32_t line = 0;
  uint32_t column = 0;
  uint32_t endColumn = 0;
};
struct Note {
  Location where;
  std::string text;
};
// The mend of a warning: the source's bytes [start, end) replaced by `text`, all on the
// warning's line (a line end added after the last line included).
struct Fix {
  uint64_t start = 0;
  uint64_t end = 0;
  std::string text;
};
struct Finding {
  Severity severity = Severity::kError;
  Location where;
  std::string text;  // the message, for errors exactly the compiler's message text
  std::string name;  // the warning's name (as in -W<name>); empty for errors
  std::vector<Note> notes;
  std::vector<Fix> fixes;  // a warning's one clear mend, when it has one
};
struct WarningInfo {
  const char* name;
  const char* summary;
};
// Every warning the linter knows, in a fixed order.
std::span<const WarningInfo> Warnings();
struct Options {
  std::vector<std::string> enable;   // names switched on  (-W<name>)
  std::vector<std::string> disable;  // names switched off (-Wno-<name>)
};
// The compiler's errors, exactly in its order (the first pass's before the second's), and
// the enabled warnings among them: each warning, in line order, after the last error whose
// line is not after its own.
std::vector<Finding> LintSource(std::string_view sourceName, std::string_view bytes,
                                const Options& options = {});
}  // namespace wdc::lint
