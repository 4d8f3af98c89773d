// Lint of one source: the compiler's errors, placed and annotated, and the enabled warnings.
#include "lint/lint.h"

#include <algorithm>
#include <set>

#include "lint/compiler_errors.h"
#include "lint/source_walk.h"

namespace wdc::lint {

std::vector<Finding> LintSource(std::string_view sourceName, std::string_view bytes,
                                const Options& options) {
  (void)sourceName;  // findings name lines, not files
  std::vector<Finding> errors;
  for (CompilerError& e : CompilerErrors(bytes)) {
    Finding f;
    f.where.line = static_cast<uint32_t>(e.line);
    f.text = std::move(e.text);
    errors.push_back(std::move(f));
  }
  std::stable_sort(errors.begin(), errors.end(),
                   [](const Finding& a, const Finding& b) { return a.where.line < b.where.line; });

  std::vector<Finding> warnings = SourceWalk(bytes, errors).Run();

  std::set<std::string> off(options.disable.begin(), options.disable.end());
  for (const std::string& name : options.enable) off.erase(name);
  std::vector<Finding> all = std::move(errors);
  for (Finding& w : warnings) {
    if (off.count(w.name) == 0) all.push_back(std::move(w));
  }
  std::stable_sort(all.begin(), all.end(), [](const Finding& a, const Finding& b) {
    if (a.where.line != b.where.line) return a.where.line < b.where.line;
    return a.severity == Severity::kError && b.severity != Severity::kError;
  });
  return all;
}

}  // namespace wdc::lint
