// The tokens of an analysis: what each byte of a source is, packed, in a table of runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "lsp/run_table.h"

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

// A token in 8 bytes, where a Token takes 12: a large source has hundreds of thousands of
// them. Offsets stay below 2^25, as kMaxDocument keeps a document's.
struct PackedToken {
  uint32_t start;
  uint32_t bits;  // the end, then the kind, `declaration` and `block`
};
struct TokenCodec {
  static constexpr uint32_t kEnd = (uint32_t{1} << 25) - 1;
  static constexpr int kKindShift = 25;
  static constexpr uint32_t kDeclaration = uint32_t{1} << 29;
  static constexpr uint32_t kBlock = uint32_t{1} << 30;
  static PackedToken Pack(const Token& t) {
    return {t.span.start, (t.span.end & kEnd) | static_cast<uint32_t>(t.kind) << kKindShift |
                              (t.declaration ? kDeclaration : 0) | (t.block ? kBlock : 0)};
  }
  static Token Read(PackedToken p, uint32_t shift) {
    return {{p.start + shift, (p.bits + shift) & kEnd},
            static_cast<TokenKind>((p.bits >> kKindShift) & 15),
            (p.bits & kDeclaration) != 0,
            (p.bits & kBlock) != 0};
  }
  static PackedToken Moved(PackedToken p, uint32_t shift) {
    return {p.start + shift, (p.bits & ~kEnd) | ((p.bits + shift) & kEnd)};
  }
  static uint32_t Start(PackedToken p) { return p.start; }
};

// The tokens of a source, read back as Token values.
class TokenTable : public RunTable<PackedToken, TokenCodec> {
 public:
  void push_back(const Token& t) { Put(TokenCodec::Pack(t)); }
  // The entries changed are those put by push_back: a lent one has the table copied first.
  void MarkLastBlock() {
    MakeOwn(size() - 1);
    Entry(size() - 1).bits |= TokenCodec::kBlock;
  }
  void Swap(size_t i, size_t j) {
    MakeOwn(i);
    MakeOwn(j);
    std::swap(Entry(i), Entry(j));
  }
  // Puts the tokens in the order of their starts, those of one start as they were.
  void SortByStart();
};

}  // namespace wdc::lsp
