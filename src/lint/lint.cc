// Lint of one source: the compiler's errors as it reports them, and the enabled warnings.
#include "lint/lint.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "lint/lint_observer.h"
#include "lint/suppressions.h"

namespace wdc::lint {

std::vector<Finding> LintSource(std::string_view sourceName, std::string_view bytes,
                                const Options& options) {
  (void)sourceName;  // findings name lines, not files
  std::set<std::string> off(options.disable.begin(), options.disable.end());
  for (const std::string& name : options.enable) off.erase(name);
  LintObserver watch(bytes, off);
  watch.Run();
  return TakeFindings(watch, options);
}

std::vector<Finding> TakeFindings(LintObserver& watch, const Options& options) {
  std::set<std::string> off(options.disable.begin(), options.disable.end());
  for (const std::string& name : options.enable) off.erase(name);
  std::vector<Finding>& errors = watch.errors();
  std::vector<Finding> warnings = std::move(watch.warnings());

  // `order` lists the errors by line, keeping the compiler's order within a line.
  std::vector<size_t> order(errors.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return errors[a].where.line < errors[b].where.line; });

  // The author's suppression comments, then the options, decide which warnings are told.
  const Suppressions& quiet = watch.suppressions();
  std::erase_if(warnings, [&](const Finding& w) { return quiet.silences(w); });
  for (const Finding& p : quiet.problems) {
    if (!quiet.silences(p)) warnings.push_back(p);
  }
  std::erase_if(warnings, [&](const Finding& w) { return off.count(w.name) != 0; });
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const Finding& a, const Finding& b) { return a.where.line < b.where.line; });

  // The errors keep the compiler's order; a warning follows the last error (in that order)
  // whose line is not after its own. `lastUpTo[k]` is one past the last error index among
  // the k + 1 errors of the lowest lines.
  std::vector<size_t> lastUpTo(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    lastUpTo[k] = std::max(k == 0 ? 0 : lastUpTo[k - 1], order[k] + 1);
  }
  std::vector<std::vector<Finding>> after(errors.size() + 1);
  for (Finding& w : warnings) {
    // The errors of the lowest lines up to w's line are the first `count` of `order`.
    size_t count = 0, high = order.size();
    while (count < high) {
      size_t mid = (count + high) / 2;
      if (errors[order[mid]].where.line <= w.where.line) {
        count = mid + 1;
      } else {
        high = mid;
      }
    }
    after[count == 0 ? 0 : lastUpTo[count - 1]].push_back(std::move(w));
  }

  std::vector<Finding> all;
  all.reserve(errors.size() + warnings.size());
  for (size_t i = 0; i <= errors.size(); ++i) {
    for (Finding& w : after[i]) all.push_back(std::move(w));
    if (i < errors.size()) all.push_back(std::move(errors[i]));
  }
  return all;
}

}  // namespace wdc::lint
