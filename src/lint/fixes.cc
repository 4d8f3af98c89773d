// Applies mends from the end of the source to its start, so that each one's offsets hold.
#include "lint/fixes.h"

#include <algorithm>
#include <set>

namespace wdc::lint {

std::set<uint32_t> LinesHeldByErrors(const std::vector<Finding>& findings) {
  std::set<uint32_t> lines;
  for (const Finding& f : findings) {
    if (f.severity == Severity::kError && f.where.column != 0) lines.insert(f.where.line);
  }
  return lines;
}

std::string ApplyFixes(std::string_view bytes, const std::vector<Finding>& findings,
                       std::vector<AppliedFix>* applied) {
  std::set<uint32_t> errorLines = LinesHeldByErrors(findings);
  struct Pending {
    const Finding* finding;
    std::vector<const Fix*> fixes;
  };
  std::vector<Pending> pending;
  for (const Finding& f : findings) {
    if (f.severity != Severity::kWarning || f.fixes.empty()) continue;
    if (errorLines.count(f.where.line) != 0) continue;
    Pending p{&f, {}};
    for (const Fix& fix : f.fixes) p.fixes.push_back(&fix);
    pending.push_back(std::move(p));
  }
  // The first in the source wins over a later one it overlaps; the edits of one warning
  // stand or fall together.
  std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
    return a.fixes.front()->start < b.fixes.front()->start;
  });
  std::vector<const Fix*> chosen;
  std::vector<std::pair<uint64_t, uint64_t>> taken;
  auto overlaps = [&](const Fix& fix) {
    for (auto [start, end] : taken) {
      if (fix.start < end && start < fix.end) return true;
      if (fix.start == fix.end && fix.start == start) return true;  // two insertions at one place
      if (start == end && start > fix.start && start < fix.end) return true;
    }
    return false;
  };
  for (const Pending& p : pending) {
    bool clear = std::none_of(p.fixes.begin(), p.fixes.end(), [&](const Fix* fix) {
      return fix->end > bytes.size() || overlaps(*fix);
    });
    if (!clear) continue;
    for (const Fix* fix : p.fixes) {
      chosen.push_back(fix);
      taken.emplace_back(fix->start, fix->end);
    }
    if (applied != nullptr) {
      const Finding& f = *p.finding;
      applied->push_back(AppliedFix{f.where.line, f.where.column, f.name, f.text});
    }
  }
  std::sort(chosen.begin(), chosen.end(),
            [](const Fix* a, const Fix* b) { return a->start > b->start; });
  std::string out(bytes);
  for (const Fix* fix : chosen) out.replace(fix->start, fix->end - fix->start, fix->text);
  return out;
}

std::string FixSource(std::string_view bytes, const Options& options,
                      std::vector<AppliedFix>* applied) {
  constexpr int kRounds = 4;
  std::string text(bytes);
  for (int round = 0; round < kRounds; ++round) {
    std::vector<AppliedFix> now;
    std::string next = ApplyFixes(text, LintSource("", text, options), &now);
    if (now.empty()) break;
    // A later round's lines are those of the source the earlier rounds made.
    if (applied != nullptr) applied->insert(applied->end(), now.begin(), now.end());
    text = std::move(next);
  }
  return text;
}

}  // namespace wdc::lint
