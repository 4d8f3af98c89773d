// The runs of a token table: filled entry by entry, lent run by run.
#include "lsp/token_table.h"

#include <algorithm>

namespace wdc::lsp {

size_t TokenTable::RunOf(size_t i) const {
  auto it = std::upper_bound(runs_.begin(), runs_.end(), i,
                             [](size_t n, const Run& r) { return n < r.at; });
  return static_cast<size_t>(it - runs_.begin()) - 1;
}

void TokenTable::Put(Packed p) {
  if (!tail_ || tail_->size() == tail_->capacity()) {
    auto chunk = std::make_shared<Chunk>();
    chunk->reserve(kChunk);
    tail_ = std::move(chunk);
  }
  bool extends = !runs_.empty() && runs_.back().chunk == tail_ && runs_.back().shift == 0 &&
                 runs_.back().first + runs_.back().count == tail_->size();
  if (!extends) runs_.push_back({tail_, tail_->size(), 0, size_, 0});
  // Within the chunk's room: no allocation once the run is there.
  tail_->push_back(p);
  ++runs_.back().count;
  ++size_;
}

void TokenTable::push_back(const Token& t) {
  Put({t.span.start, (t.span.end & kEnd) | static_cast<uint32_t>(t.kind) << kKindShift |
                         (t.declaration ? kDeclaration : 0) | (t.block ? kBlock : 0)});
}

TokenTable::Packed& TokenTable::Own(size_t i) {
  size_t k = RunOf(i);
  if (runs_[k].chunk != tail_ || runs_[k].shift != 0) {
    // Not an entry of the chunk this table fills: the table is made again of chunks of its
    // own, which no other table refers to.
    TokenTable own;
    own.Append(*this, 0, size_, 0, false);
    *this = std::move(own);
    k = RunOf(i);
  }
  const Run& r = runs_[k];
  // The chunks a table fills are made as non-const vectors; the runs only read them.
  return const_cast<Chunk&>(*r.chunk)[r.first + (i - r.at)];
}

void TokenTable::Append(const TokenTable& from, size_t first, size_t last, uint64_t moved,
                        bool share) {
  auto by = static_cast<uint32_t>(moved);
  for (size_t k = first < last ? from.RunOf(first) : from.runs_.size();
       k < from.runs_.size() && from.runs_[k].at < last; ++k) {
    const Run& r = from.runs_[k];
    size_t lo = std::max(first, r.at) - r.at;
    size_t hi = std::min(last, r.at + r.count) - r.at;
    uint32_t shift = r.shift + by;
    if (!share) {
      for (size_t i = lo; i < hi; ++i) {
        Packed p = (*r.chunk)[r.first + i];
        Put({p.start + shift, (p.bits & ~kEnd) | ((p.bits + shift) & kEnd)});
      }
      continue;
    }
    Run piece{r.chunk, r.first + lo, hi - lo, size_, shift};
    if (!runs_.empty() && runs_.back().chunk == piece.chunk && runs_.back().shift == shift &&
        runs_.back().first + runs_.back().count == piece.first) {
      runs_.back().count += piece.count;
    } else {
      runs_.push_back(std::move(piece));
    }
    size_ += hi - lo;
  }
}

void TokenTable::SortByStart() {
  bool sorted = true;
  uint32_t previous = 0;
  for (const Run& r : runs_) {
    for (size_t i = r.first; sorted && i < r.first + r.count; ++i) {
      uint32_t start = (*r.chunk)[i].start + r.shift;
      sorted = start >= previous;
      previous = start;
    }
  }
  if (sorted) return;
  std::vector<Token> tokens(begin(), end());
  std::stable_sort(tokens.begin(), tokens.end(),
                   [](const Token& x, const Token& y) { return x.span.start < y.span.start; });
  TokenTable own;
  for (const Token& t : tokens) own.push_back(t);
  *this = std::move(own);
}

size_t TokenTable::Unused() const {
  std::vector<const Chunk*> chunks;
  chunks.reserve(runs_.size());
  for (const Run& r : runs_) chunks.push_back(r.chunk.get());
  std::sort(chunks.begin(), chunks.end());
  chunks.erase(std::unique(chunks.begin(), chunks.end()), chunks.end());
  size_t held = 0;
  for (const Chunk* c : chunks) held += c->capacity();
  return (held - size_) * sizeof(Packed);
}

}  // namespace wdc::lsp
