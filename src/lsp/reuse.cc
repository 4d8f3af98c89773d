// Lending an earlier reading's painting to the reading of an edited source: the lines of the
// blocks an edit left alone are painted as they were, moved by the edit's change of length.
// A block's painting depends on its own bytes and on which names the first pass defined
// where; the walk still reads every line, and only the painting of those lines is copied.
#include <algorithm>
#include <cstring>

#include "lsp/analyzer.h"

namespace wdc::lsp {
namespace {

// The number of bytes alike at the start of `a` and `b`: whole pages compared at once first.
size_t CommonPrefix(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  constexpr size_t kPage = 4096;
  size_t i = 0;
  while (i + kPage <= n && std::memcmp(a.data() + i, b.data() + i, kPage) == 0) i += kPage;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The number of bytes alike at the ends of `a` and `b`, within their last `limit` bytes.
size_t CommonSuffix(std::string_view a, std::string_view b, size_t limit) {
  size_t n = std::min({a.size(), b.size(), limit});
  constexpr size_t kPage = 4096;
  size_t i = 0;
  while (i + kPage <= n && std::memcmp(a.data() + a.size() - i - kPage,
                                       b.data() + b.size() - i - kPage, kPage) == 0) {
    i += kPage;
  }
  while (i < n && a[a.size() - 1 - i] == b[b.size() - 1 - i]) ++i;
  return i;
}

// Appends to `into` the entries of `from` (from index `first` on) whose spans start in
// [start, end), moved by `moved`. Each table holds its entries line by line in source order.
template <typename Entry>
void Lend(std::vector<Entry>& into, const std::vector<Entry>& from, size_t first, uint64_t start,
          uint64_t end, uint64_t moved) {
  auto lo = std::partition_point(from.begin() + static_cast<std::ptrdiff_t>(first), from.end(),
                                 [&](const Entry& e) { return e.span.start < start; });
  auto hi =
      std::partition_point(lo, from.end(), [&](const Entry& e) { return e.span.start < end; });
  // Copied at once and moved after: a block of tokens is a copy of memory and one loop.
  size_t at = into.size();
  into.insert(into.end(), lo, hi);
  if (moved == 0) return;
  for (auto it = into.begin() + static_cast<std::ptrdiff_t>(at); it != into.end(); ++it) {
    using Offset = decltype(it->span.start);
    it->span.start = static_cast<Offset>(it->span.start + moved);
    it->span.end = static_cast<Offset>(it->span.end + moved);
  }
}

// The same for a table of runs, whose chunks are shared when `share` holds.
template <typename Stored, typename Codec, size_t kChunk>
void Lend(RunTable<Stored, Codec, kChunk>& into, const RunTable<Stored, Codec, kChunk>& from,
          uint64_t start, uint64_t end, uint64_t moved, bool share) {
  into.Append(from, from.LowerBound(start), from.LowerBound(end), moved, share);
}

// The number of definitions at the start of the names: the first pass's.
size_t Definitions(const Analysis& a) {
  return static_cast<size_t>(std::partition_point(a.names.begin(), a.names.end(),
                                                  [](const NameUse& u) { return u.definition; }) -
                             a.names.begin());
}

}  // namespace

void Analyzer::Reuse(const Analysis& earlier, std::string_view earlierBytes) {
  size_t same = CommonPrefix(earlierBytes, bytes_);
  size_t tail =
      CommonSuffix(earlierBytes, bytes_, std::min(earlierBytes.size(), bytes_.size()) - same);
  earlier_ = &earlier;
  same_ = same;
  editEnd_ = bytes_.size() - tail;
  earlierEnd_ = earlierBytes.size() - tail;
  shift_ = editEnd_ - earlierEnd_;
  shareTokens_ = earlier.tokens.WorthSharing();
  shareWidths_ = earlier.widths.WorthSharing();
  shareEscapes_ = earlier.escapes.WorthSharing();
  shareTranslations_ = earlier.translations.WorthSharing();
}

// Called as the second pass starts, when the names are the first pass's definitions alone.
bool Analyzer::SameDefinitions() const {
  if (earlier_ == nullptr || Definitions(*earlier_) != a_.names.size()) return false;
  for (size_t i = 0; i < a_.names.size(); ++i) {
    const NameUse& now = a_.names[i];
    const NameUse& then = earlier_->names[i];
    if (now.name != then.name || now.expected != then.expected || now.quoted != then.quoted) {
      return false;
    }
    // A definition within the edit may have moved in it: no lending then.
    bool outside = then.span.end < same_ || then.span.start >= earlierEnd_;
    if (!outside || Later(then.span.start) != now.span.start ||
        Later(then.span.end) != now.span.end) {
      return false;
    }
  }
  return true;
}

void Analyzer::LendBlock() {
  if (!lending_) return;
  const Analysis& e = *earlier_;
  uint64_t start = lineStart_;
  // The block's opening line, its lines and the byte after them lie before the edit, or its
  // opening line and the byte before it after the edit.
  if (start >= same_ && start <= editEnd_) return;
  uint64_t then = Earlier(start);
  auto it = std::partition_point(e.blocks.begin(), e.blocks.end(), [&](const Block& b) {
    return b.firstLine == 0 || e.lines[b.firstLine - 1].text().start < then;
  });
  if (it == e.blocks.end() || it->firstLine == 0 ||
      e.lines[it->firstLine - 1].text().start != then || it->kind != open_.kind || !it->closed ||
      it->lastLine == 0) {
    return;
  }
  uint64_t end = it->lastLine < e.lines.size() ? e.lines[it->lastLine].text().start : e.size;
  bool before = end < same_;
  bool after = then > earlierEnd_;
  if (!before && !after) return;
  lendUntil_ = Later(end);
  lentLines_ = false;
  lentBlocks_.push_back({a_.blocks.size(), static_cast<size_t>(it - e.blocks.begin())});
}

void Analyzer::LendLines(uint64_t start, uint64_t end) {
  const Analysis& e = *earlier_;
  uint64_t from = Earlier(start), to = Earlier(end);
  uint64_t moved = start - from;
  size_t lent = a_.tokens.size();
  Lend(a_.tokens, e.tokens, from, to, moved, shareTokens_);
  NoteOrderAt(lent);
  Lend(a_.names, e.names, Definitions(e), from, to, moved);
  Lend(a_.keywords, e.keywords, 0, from, to, moved);
  Lend(a_.escapes, e.escapes, from, to, moved, shareEscapes_);
  Lend(a_.widths, e.widths, from, to, moved, shareWidths_);
  Lend(a_.classes, e.classes, 0, from, to, moved);
  Lend(a_.translations, e.translations, from, to, moved, shareTranslations_);
}

bool Analyzer::NeedsRereading(bool whole) const {
  if (lentBlocks_.empty()) return false;
  if (!whole) return true;
  const Analysis& e = *earlier_;
  if (a_.blocks.size() != e.blocks.size()) return true;
  for (size_t i = 0; i < a_.blocks.size(); ++i) {
    if (a_.blocks[i].kind != e.blocks[i].kind || a_.blocks[i].name != e.blocks[i].name) {
      return true;
    }
  }
  uint64_t lineShift = a_.lines.size() - e.lines.size();
  auto moved = [&](const Block& now, const Block& then, bool before) {
    uint64_t lines = before ? 0 : lineShift;
    return now.kind == then.kind && now.name == then.name && now.closed == then.closed &&
           now.keyword.start == Later(then.keyword.start) &&
           now.nameSpan.start == Later(then.nameSpan.start) &&
           now.nameSpan.end == Later(then.nameSpan.end) &&
           now.firstLine == static_cast<uint32_t>(then.firstLine + lines) &&
           now.lastLine == static_cast<uint32_t>(then.lastLine + lines);
  };
  for (const auto& [now, then] : lentBlocks_) {
    const Block& n = a_.blocks[now];
    const Block& t = e.blocks[then];
    bool before = t.keyword.start < same_;
    if (!moved(n, t, before) || n.fonts.size() != t.fonts.size()) return true;
    for (size_t f = 0; f < n.fonts.size(); ++f) {
      if (!moved(n.fonts[f], t.fonts[f], before)) return true;
    }
  }
  return false;
}

}  // namespace wdc::lsp
