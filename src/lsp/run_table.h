// A table kept in pieces that a later reading of an edited source shares for the blocks the
// edit left alone, instead of copying them.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace wdc::lsp {

// The entries lie in chunks of a few thousand, each filled by one table and never changed
// once another table refers to it; a table is a list of runs, each a stretch of a chunk read
// with its offsets moved by the run's shift. Lending a stretch of another table takes its
// runs, not its entries. `Codec` gives the entry read back from a stored one moved by a shift
// (`Read`), and the stored one moved (`Moved`), modulo 2^32: offsets of a document. A chunk
// holds `kChunk` entries.
template <typename Stored, typename Codec, size_t kChunk = 4096>
class RunTable {
  using Chunk = std::vector<Stored>;
  struct Run {
    std::shared_ptr<const Chunk> chunk;
    size_t first = 0;  // the run's first entry in the chunk
    size_t count = 0;
    size_t at = 0;       // the index in the table of its first entry
    uint32_t shift = 0;  // added to its offsets
    bool own = false;    // a stretch of a chunk this table filled, as it filled it
  };

 public:
  using value_type = decltype(Codec::Read(std::declval<const Stored&>(), uint32_t{}));

  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = RunTable::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = value_type;
    struct Arrow {
      value_type v;
      const value_type* operator->() const { return &v; }
    };
    using pointer = Arrow;

    Iterator() = default;
    Iterator(const RunTable* t, size_t i) : t_(t), i_(i) {}
    value_type operator*() const { return t_->At(i_, run_); }
    Arrow operator->() const { return {**this}; }
    value_type operator[](difference_type n) const { return *(*this + n); }
    Iterator& operator++() { return ++i_, *this; }
    Iterator operator++(int) { return Iterator(t_, i_++); }
    Iterator& operator--() { return --i_, *this; }
    Iterator operator--(int) { return Iterator(t_, i_--); }
    Iterator& operator+=(difference_type n) { return i_ += static_cast<size_t>(n), *this; }
    Iterator& operator-=(difference_type n) { return i_ -= static_cast<size_t>(n), *this; }
    friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
    friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
    friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(Iterator a, Iterator b) {
      return static_cast<difference_type>(a.i_ - b.i_);
    }
    friend bool operator==(Iterator a, Iterator b) { return a.i_ == b.i_; }
    friend auto operator<=>(Iterator a, Iterator b) { return a.i_ <=> b.i_; }

   private:
    const RunTable* t_ = nullptr;
    size_t i_ = 0;
    mutable size_t run_ = 0;  // the run of the entry read last: the next is most often in it
  };

  RunTable() = default;
  // A copy shares the chunks, and fills chunks of its own from then on: the table copied is
  // not to be changed after.
  RunTable(const RunTable& other) : runs_(other.runs_), size_(other.size_) { Disown(); }
  RunTable& operator=(const RunTable& other) {
    if (this != &other) {
      runs_ = other.runs_;
      size_ = other.size_;
      tail_.reset();
      Disown();
    }
    return *this;
  }
  RunTable(RunTable&&) noexcept = default;
  RunTable& operator=(RunTable&&) noexcept = default;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  value_type operator[](size_t i) const {
    size_t hint = runs_.size();
    return At(i, hint);
  }
  value_type back() const { return (*this)[size_ - 1]; }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size_); }

  void push_back(Stored s) { Put(std::move(s)); }
  void Put(Stored s) {
    if (!tail_ || tail_->size() == tail_->capacity()) {
      auto chunk = std::make_shared<Chunk>();
      chunk->reserve(kChunk);
      tail_ = std::move(chunk);
    }
    bool extends = !runs_.empty() && runs_.back().own && runs_.back().chunk == tail_ &&
                   runs_.back().first + runs_.back().count == tail_->size();
    if (!extends) runs_.push_back({tail_, tail_->size(), 0, size_, 0, true});
    // Within the chunk's room: no allocation once the run is there.
    tail_->push_back(std::move(s));
    ++runs_.back().count;
    ++size_;
  }

  // Appends entries [first, last) of `from` moved by `moved` bytes, sharing its chunks or,
  // with `share` false, copying them into chunks of this table's own.
  void Append(const RunTable& from, size_t first, size_t last, uint64_t moved, bool share = true) {
    auto by = static_cast<uint32_t>(moved);
    for (size_t k = first < last ? from.RunOf(first) : from.runs_.size();
         k < from.runs_.size() && from.runs_[k].at < last; ++k) {
      const Run& r = from.runs_[k];
      size_t lo = std::max(first, r.at) - r.at;
      size_t hi = std::min(last, r.at + r.count) - r.at;
      auto shift = static_cast<uint32_t>(r.shift + by);
      if (!share) {
        for (size_t i = lo; i < hi; ++i) Put(Codec::Moved((*r.chunk)[r.first + i], shift));
        continue;
      }
      if (!runs_.empty() && !runs_.back().own && runs_.back().chunk == r.chunk &&
          runs_.back().shift == shift && runs_.back().first + runs_.back().count == r.first + lo) {
        runs_.back().count += hi - lo;
      } else {
        runs_.push_back({r.chunk, r.first + lo, hi - lo, size_, shift, false});
      }
      size_ += hi - lo;
    }
  }

  // The bytes of the chunks the table refers to beyond those of its entries: room not yet
  // filled, and entries of earlier readings that an edit replaced.
  size_t Unused() const {
    std::vector<const Chunk*> chunks;
    chunks.reserve(runs_.size());
    for (const Run& r : runs_) chunks.push_back(r.chunk.get());
    std::sort(chunks.begin(), chunks.end());
    chunks.erase(std::unique(chunks.begin(), chunks.end()), chunks.end());
    size_t held = 0;
    for (const Chunk* c : chunks) held += c->capacity();
    return (held - size_) * sizeof(Stored);
  }

  // Each edit leaves the entries it replaced in the chunks the next reading shares: once
  // they and the room not filled come to an eighth of the entries, a reading copies what it
  // lends of the table instead.
  bool WorthSharing() const { return Unused() <= size_ * sizeof(Stored) / 8 + (size_t{64} << 10); }

  // The index of the first entry that starts at `offset` or after it, in a table whose starts
  // never go down: found among the runs, then among the stored entries of one, none of them
  // read back.
  size_t LowerBound(uint64_t offset) const {
    auto at = static_cast<uint32_t>(offset);
    auto start = [](const Run& r, size_t i) {
      return static_cast<uint32_t>(Codec::Start((*r.chunk)[r.first + i]) + r.shift);
    };
    auto run = std::partition_point(runs_.begin(), runs_.end(), [&](const Run& r) {
      return r.count == 0 || start(r, r.count - 1) < at;
    });
    if (run == runs_.end()) return size_;
    auto first = run->chunk->begin() + static_cast<std::ptrdiff_t>(run->first);
    auto found = std::partition_point(
        first, first + static_cast<std::ptrdiff_t>(run->count),
        [&](const Stored& e) { return static_cast<uint32_t>(Codec::Start(e) + run->shift) < at; });
    return run->at + static_cast<size_t>(found - first);
  }

  // Whether the entries' starts, as `Codec::Start` gives them, never go down.
  bool InOrder() const {
    bool sorted = true;
    uint32_t previous = 0;
    for (const Run& r : runs_) {
      for (size_t i = r.first; sorted && i < r.first + r.count; ++i) {
        auto start = static_cast<uint32_t>(Codec::Start((*r.chunk)[i]) + r.shift);
        sorted = start >= previous;
        previous = start;
      }
    }
    return sorted;
  }

 protected:
  // Makes entry `i` one that Entry may change: one of a chunk this table filled, or the table
  // is first made again of chunks of its own, which no other table refers to.
  void MakeOwn(size_t i) {
    if (runs_[RunOf(i)].own) return;
    RunTable own;
    own.Append(*this, 0, size_, 0, false);
    *this = std::move(own);
  }
  Stored& Entry(size_t i) {
    const Run& r = runs_[RunOf(i)];
    // The chunks a table fills are made as non-const vectors; the runs only read them.
    return const_cast<Chunk&>(*r.chunk)[r.first + (i - r.at)];
  }

 private:
  // The index of the run that holds entry `i` (below size()).
  size_t RunOf(size_t i) const {
    auto it = std::upper_bound(runs_.begin(), runs_.end(), i,
                               [](size_t n, const Run& r) { return n < r.at; });
    return static_cast<size_t>(it - runs_.begin()) - 1;
  }
  // Entry `i`, looked for first in run `hint`, which becomes the run that holds it.
  value_type At(size_t i, size_t& hint) const {
    if (hint >= runs_.size() || i < runs_[hint].at || i - runs_[hint].at >= runs_[hint].count) {
      hint = RunOf(i);
    }
    const Run& r = runs_[hint];
    return Codec::Read((*r.chunk)[r.first + (i - r.at)], r.shift);
  }

  // A copy's entries are all of chunks another table filled.
  void Disown() {
    for (Run& r : runs_) r.own = false;
  }

  std::vector<Run> runs_;
  size_t size_ = 0;
  // The chunk this table fills; none is shared with a table that fills it.
  std::shared_ptr<Chunk> tail_;
};

// Entries of the table their own values, each with a `span` of offsets below 2^32.
template <typename Entry>
struct MovedSpan {
  static Entry Read(const Entry& e, uint32_t shift) { return Moved(e, shift); }
  static Entry Moved(Entry e, uint32_t shift) {
    using Offset = decltype(e.span.start);
    e.span.start = static_cast<Offset>(static_cast<uint32_t>(e.span.start + shift));
    e.span.end = static_cast<Offset>(static_cast<uint32_t>(e.span.end + shift));
    return e;
  }
  static uint32_t Start(const Entry& e) { return static_cast<uint32_t>(e.span.start); }
};

}  // namespace wdc::lsp
