// A source as the compiler reads it: its lines, blocks, block names and what each byte is.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/keyword_table.h"

namespace wdc::lsp {

// Byte offsets in the source, `end` one past the last byte.
struct Span {
  uint64_t start = 0;
  uint64_t end = 0;
  bool contains(uint64_t offset) const { return offset >= start && offset < end; }
  bool touches(uint64_t offset) const { return offset >= start && offset <= end; }
};

// The statement table a line is split with.
enum class Context { kTopLevel, kCommands, kTypeface, kFont, kTranslates, kWidths, kModel };
const char* ContextName(Context context);
// The keywords of the statements that `context` reads.
const KeywordTable& KeywordsOf(Context context);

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
class TokenTable {
  struct Packed {
    uint32_t start;
    uint32_t bits;  // the end, then the kind, `declaration` and `block`
  };
  static constexpr uint32_t kEnd = (uint32_t{1} << 25) - 1;
  static constexpr int kKindShift = 25;
  static constexpr uint32_t kDeclaration = uint32_t{1} << 29;
  static constexpr uint32_t kBlock = uint32_t{1} << 30;
  static Token Unpack(Packed p) {
    return {{p.start, p.bits & kEnd},
            static_cast<TokenKind>((p.bits >> kKindShift) & 15),
            (p.bits & kDeclaration) != 0,
            (p.bits & kBlock) != 0};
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
    explicit Iterator(const Packed* p) : p_(p) {}
    Token operator*() const { return Unpack(*p_); }
    Arrow operator->() const { return {Unpack(*p_)}; }
    Token operator[](difference_type n) const { return Unpack(p_[n]); }
    Iterator& operator++() { return ++p_, *this; }
    Iterator operator++(int) { return Iterator(p_++); }
    Iterator& operator--() { return --p_, *this; }
    Iterator operator--(int) { return Iterator(p_--); }
    Iterator& operator+=(difference_type n) { return p_ += n, *this; }
    Iterator& operator-=(difference_type n) { return p_ -= n, *this; }
    friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
    friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
    friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(Iterator a, Iterator b) { return a.p_ - b.p_; }
    friend bool operator==(Iterator a, Iterator b) { return a.p_ == b.p_; }
    friend auto operator<=>(Iterator a, Iterator b) { return a.p_ <=> b.p_; }

   private:
    const Packed* p_ = nullptr;
  };

  size_t size() const { return p_.size(); }
  bool empty() const { return p_.empty(); }
  Token operator[](size_t i) const { return Unpack(p_[i]); }
  Token back() const { return Unpack(p_.back()); }
  Iterator begin() const { return Iterator(p_.data()); }
  Iterator end() const { return Iterator(p_.data() + p_.size()); }
  size_t capacity() const { return p_.capacity(); }
  void reserve(size_t n) { p_.reserve(n); }
  void shrink_to_fit() { p_.shrink_to_fit(); }

  void push_back(const Token& t) {
    p_.push_back({t.span.start, (t.span.end & kEnd) | static_cast<uint32_t>(t.kind) << kKindShift |
                                    (t.declaration ? kDeclaration : 0) | (t.block ? kBlock : 0)});
  }
  void MarkLastBlock() { p_.back().bits |= kBlock; }
  void Swap(size_t i, size_t j) { std::swap(p_[i], p_[j]); }
  // Appends entries [first, last) of `from` moved by `moved` bytes (modulo 2^32: the moved
  // offsets are those of a document).
  void Append(const TokenTable& from, size_t first, size_t last, uint64_t moved);
  // Puts the tokens in the order of their starts, those of one start as they were.
  void SortByStart();

 private:
  std::vector<Packed> p_;
};

// One line as the reader delivered it; `text` ends where the line's end starts. A large
// source has tens of thousands of lines: its offsets are of 32 bits, as a token's.
struct Line {
  TokenSpan text;
  Context context = Context::kTopLevel;
};

struct Block {
  Context kind = Context::kTopLevel;
  std::string name;        // as the compiler reads it; empty for COMMANDS, MODEL and FONT
  Span keyword;            // the opening keyword
  Span nameSpan;           // the name's bytes (inside the quotes), or the keyword
  uint32_t firstLine = 0;  // 1-based lines of the opening and the closing line
  uint32_t lastLine = 0;   // the last line read when the block was not closed
  bool closed = false;
  std::vector<Block> fonts;  // the FONT blocks of a TYPEFACE
};

// A block name where it defines its block or where a line refers to one.
struct NameUse {
  std::string name;
  Span span;
  Context expected = Context::kTopLevel;  // the kind of block the line wants
  bool definition = false;
  bool quoted = false;  // written in double quotes, so not folded to capitals
};

struct Keyword {
  Span span;
  std::string word;  // folded, as looked up
  Context context = Context::kTopLevel;
};
struct Escape {
  Span span;
  int byte = 0;
};
// A typeface class as TYPE names it, with its number in the list of classes.
struct ClassUse {
  Span span;
  std::string name;
  int number = 0;
};
// A translation pair: the code and the bytes its value gives, escapes decoded.
struct Translation {
  Span span;
  int code = 0;
  std::string bytes;
};
// Twelve bytes: a large source has a width pair every few bytes.
struct WidthPair {
  TokenSpan span;
  uint8_t code = 0;  // a pair is kept only for a code that is a byte
  uint8_t width = 0;
};

struct Analysis {
  std::vector<Line> lines;  // line n at index n - 1
  TokenTable tokens;        // in source order, never overlapping
  std::vector<Block> blocks;
  std::vector<NameUse> names;  // definitions the way the first pass takes them, then uses
  std::vector<Keyword> keywords;
  std::vector<Escape> escapes;
  std::vector<WidthPair> widths;
  std::vector<ClassUse> classes;
  std::vector<Translation> translations;
  std::unordered_map<std::string, size_t> definitions;  // name to its entry in `names`
  uint64_t size = 0;

  // The definition that `name` resolves to, as the compiler's symbol table finds it.
  const NameUse* definitionOf(std::string_view name) const;
  // The line index (0-based) whose text or line end holds `offset`.
  size_t lineAt(uint64_t offset) const;
};

// Compiles `bytes` in memory as wdc would, and keeps what the compiler's walk read of them.
Analysis Analyze(std::string_view bytes);

}  // namespace wdc::lsp
