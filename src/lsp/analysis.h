// A source as the compiler reads it: its lines, blocks, block names and what each byte is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/keyword_table.h"
#include "lsp/token_table.h"

namespace wdc::lsp {

// The statement table a line is split with.
enum class Context { kTopLevel, kCommands, kTypeface, kFont, kTranslates, kWidths, kModel };
const char* ContextName(Context context);
// The keywords of the statements that `context` reads.
const KeywordTable& KeywordsOf(Context context);

// One line as the reader delivered it; its text ends where the line's end starts. A large
// source has tens of thousands of lines: each is kept in 8 bytes, its end and its context in
// one word, as kMaxDocument keeps offsets below 2^25.
class Line {
 public:
  Line() = default;
  Line(TokenSpan text, Context context)
      : start_(text.start), bits_(text.end | static_cast<uint32_t>(context) << kContextShift) {}
  TokenSpan text() const { return {start_, bits_ & kEnd}; }
  Context context() const { return static_cast<Context>(bits_ >> kContextShift); }

 private:
  static constexpr int kContextShift = 29;
  static constexpr uint32_t kEnd = (uint32_t{1} << kContextShift) - 1;
  uint32_t start_ = 0;
  uint32_t bits_ = 0;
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
struct WidthPair {
  TokenSpan span;
  uint8_t code = 0;  // a pair is kept only for a code that is a byte
  uint8_t width = 0;
};
// A width pair in 8 bytes: a large source has one every few bytes. A pair lies within the
// first 256 characters of its line, so its length fits in 16 bits.
struct PackedWidthPair {
  uint32_t start;
  uint16_t length;
  uint8_t code;
  uint8_t width;
};
struct WidthPairCodec {
  static PackedWidthPair Pack(const WidthPair& w) {
    uint32_t length = std::min<uint32_t>(w.span.end - w.span.start, 0xFFFF);
    return {w.span.start, static_cast<uint16_t>(length), w.code, w.width};
  }
  static WidthPair Read(PackedWidthPair p, uint32_t shift) {
    uint32_t start = p.start + shift;
    return {{start, start + p.length}, p.code, p.width};
  }
  static PackedWidthPair Moved(PackedWidthPair p, uint32_t shift) {
    p.start += shift;
    return p;
  }
  static uint32_t Start(PackedWidthPair p) { return p.start; }
};

struct Analysis {
  std::vector<Line> lines;  // line n at index n - 1
  TokenTable tokens;        // in source order, never overlapping
  std::vector<Block> blocks;
  std::vector<NameUse> names;  // definitions the way the first pass takes them, then uses
  std::vector<Keyword> keywords;
  RunTable<Escape, MovedSpan<Escape>, 1024> escapes;
  RunTable<PackedWidthPair, WidthPairCodec> widths;
  std::vector<ClassUse> classes;
  RunTable<Translation, MovedSpan<Translation>, 512> translations;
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
