// The tokens of an analysis, kept in pieces that a later reading of an edited source shares
// for the blocks the edit left alone, instead of copying them.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace wdc::lsp {

// Byte offsets in the source, `end` one past the last byte.
struct Span {
  uint64_t start = 0;
  uint64_t end = 0;
  bool contains(uint64_t offset) const { return offset >= start && offset < end; }
  bool touches(uint64_t offset) const { return offset >= start && offset <= end; }
};


enum class TokenKind : uint8_t {
  kKeyword,
  kBlockName,
  kTypefaceClass,
  kString,
  kNumber,
  kEscape,
  kOperator,
  kComment,
  kIgnored,  // bytes the compiler reads past: after a statement, a zero byte or a cut
  kInvalid,
};
// A token's bytes: a document is at most 16 MiB, and a large one has hundreds of thousands
// of tokens, so its offsets are kept in 32 bits.
struct TokenSpan {
  uint32_t start = 0;
  uint32_t end = 0;
  bool contains(uint64_t offset) const { return offset >= start && offset < end; }
  bool touches(uint64_t offset) const { return offset >= start && offset <= end; }
  operator Span() const { return {start, end}; }
  // Offsets within a document, which kMaxDocument keeps below 2^32.
  static TokenSpan Of(uint64_t start, uint64_t end) {
    return {static_cast<uint32_t>(start), static_cast<uint32_t>(end)};
  }
};
struct Token {
  TokenSpan span;
  TokenKind kind = TokenKind::kIgnored;
  bool declaration = false;  // a block name where its block starts
  bool block = false;        // a keyword that opens or closes a block
};

// The tokens of a source in 8 bytes each, where a Token takes 12: a large source has hundreds
// of thousands of them. They read back as Token values. Offsets stay below 2^25, as
// kMaxDocument keeps a document's.
//
// The entries lie in chunks of a few thousand, each filled by one table and never changed
// once another table refers to it; a table is a list of runs, each a stretch of a chunk
// read with its offsets moved by the run's shift. Lending a stretch of another table takes
// its runs, not its entries: an edited source's reading holds the chunks of the blocks the
// edit left alone once, with the earlier reading.
class TokenTable {
  struct Packed {
    uint32_t start;
    uint32_t bits;  // the end, then the kind, `declaration` and `block`
  };
  using Chunk = std::vector<Packed>;
  struct Run {
    std::shared_ptr<const Chunk> chunk;
    size_t first = 0;    // the run's first entry in the chunk
    size_t count = 0;
    size_t at = 0;       // the index in the table of its first entry
    uint32_t shift = 0;  // added to its offsets, modulo 2^32
  };
  static constexpr uint32_t kEnd = (uint32_t{1} << 25) - 1;
  static constexpr int kKindShift = 25;
  static constexpr uint32_t kDeclaration = uint32_t{1} << 29;
  static constexpr uint32_t kBlock = uint32_t{1} << 30;
  static constexpr size_t kChunk = 4096;
  static Token Unpack(Packed p, uint32_t shift) {
    return {{p.start + shift, (p.bits + shift) & kEnd},
            static_cast<TokenKind>((p.bits >> kKindShift) & 15),
            (p.bits & kDeclaration) != 0,
            (p.bits & kBlock) != 0};
  }
  // The index of the run that holds entry `i` (below size()).
  size_t RunOf(size_t i) const;
  // Entry `i`, looked for first in run `hint`, which becomes the run that holds it.
  Token At(size_t i, size_t& hint) const {
    if (hint >= runs_.size() || i < runs_[hint].at || i - runs_[hint].at >= runs_[hint].count) {
      hint = RunOf(i);
    }
    const Run& r = runs_[hint];
    return Unpack((*r.chunk)[r.first + (i - r.at)], r.shift);
  }

 public:
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Token;
    using difference_type = std::ptrdiff_t;
    using reference = Token;
    struct Arrow {
      Token t;
      const Token* operator->() const { return &t; }
    };
    using pointer = Arrow;

    Iterator() = default;
    Iterator(const TokenTable* t, size_t i) : t_(t), i_(i) {}
    Token operator*() const { return t_->At(i_, run_); }
    Arrow operator->() const { return {**this}; }
    Token operator[](difference_type n) const { return *(*this + n); }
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
    const TokenTable* t_ = nullptr;
    size_t i_ = 0;
    mutable size_t run_ = 0;  // the run of the entry read last: the next is most often in it
  };

  TokenTable() = default;
  // A copy shares the chunks, and fills chunks of its own from then on.
  TokenTable(const TokenTable& other) : runs_(other.runs_), size_(other.size_) {}
  TokenTable& operator=(const TokenTable& other) {
    if (this != &other) {
      runs_ = other.runs_;
      size_ = other.size_;
      tail_.reset();
    }
    return *this;
  }
  TokenTable(TokenTable&&) noexcept = default;
  TokenTable& operator=(TokenTable&&) noexcept = default;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Token operator[](size_t i) const {
    size_t hint = runs_.size();
    return At(i, hint);
  }
  Token back() const { return (*this)[size_ - 1]; }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size_); }

  void push_back(const Token& t);
  // Entries appended by push_back since the last Append may be changed.
  void MarkLastBlock() { Own(size_ - 1).bits |= kBlock; }
  void Swap(size_t i, size_t j) { std::swap(Own(i), Own(j)); }
  // Appends entries [first, last) of `from` moved by `moved` bytes (modulo 2^32: the moved
  // offsets are those of a document), sharing its chunks or, with `share` false, copying.
  void Append(const TokenTable& from, size_t first, size_t last, uint64_t moved,
              bool share = true);
  // Puts the tokens in the order of their starts, those of one start as they were.
  void SortByStart();
  // The bytes of the chunks the table refers to, beyond those of its entries: chunk room not
  // yet filled, and entries of other tables that an edit replaced.
  size_t Unused() const;

 private:
  // Entry `i`, which push_back put in a chunk of this table's own.
  Packed& Own(size_t i);
  void Put(Packed p);

  std::vector<Run> runs_;
  size_t size_ = 0;
  // The chunk this table fills; none is shared with a table that fills it.
  std::shared_ptr<Chunk> tail_;
};

}  // namespace wdc::lsp
