// The walk behind Analyze: the compiler's reader over a source, line by line, in the block
// that reads each line, recording what it reads. walker.cc reads lines, values and names and
// makes the two passes; walk_blocks.cc has a walker for each kind of block.
#pragma once

#include <bitset>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/console.h"
#include "base/diagnostics.h"
#include "compile/keyword_set.h"
#include "hosts/memory_platform.h"
#include "lsp/analysis.h"
#include "source/source_reader.h"
#include "source/values.h"

namespace wdc::lsp {

class Walker {
 public:
  Walker(std::string_view bytes, Analysis& a);
  void Run();

 private:
  static constexpr const char* kSourceName = "PRN.WD";
  // What NextStatement returns when a block ends: closed, or the source ended in it; and
  // what a FONT block returns when another FONT follows it.
  static constexpr int kClosed = -100;
  static constexpr int kEnded = -101;
  static constexpr int kFollowed = -102;

  // --- reading lines ---

  static bool TokenBefore(const Token& x, const Token& y) { return x.span.start < y.span.start; }
  void SortLineTokens();
  bool NextLine();

  const uint8_t* bytes() { return platform_.files[kSourceName].data(); }
  uint64_t At(size_t lineOffset) const { return lineStart_ + lineOffset; }
  void Emit(uint64_t start, uint64_t end, TokenKind kind, bool declaration = false) {
    if (recording_ && end > start) a_.tokens.push_back({{start, end}, kind, declaration});
  }
  void EmitLine(size_t from, size_t to, TokenKind kind) { Emit(At(from), At(to), kind); }

  const SourceReader::Spans& spans() const { return reader_.spans(); }
  size_t ArgumentLength() const { return std::strlen(reader_.argument()); }
  // Line offsets of the argument's characters [from, to).
  size_t Src(size_t i) const { return reader_.argumentSource(i); }
  size_t SrcEnd(size_t from, size_t to) const { return to > from ? Src(to - 1) + 1 : Src(from); }
  size_t Offset(const char* p) { return static_cast<size_t>(p - reader_.line()); }
  bool Is(const char* word) const { return reader_.keywordIs(word); }

  void KeywordToken(TokenKind kind, bool block = false);
  void MarkBlockKeyword();
  // The whole argument is read past.
  void IgnoreArgument() {
    EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kIgnored);
  }

  // --- values ---

  // Length of the number at the start of `text` as the value readers take it.
  static size_t NumberLength(const char* text, int base, bool sign);
  void NumberArgument(int base);
  // A string of bytes whose "<n>" escapes are decoded; `src` maps its characters to the line.
  template <typename Src>
  void EscapedString(const char* text, size_t from, size_t to, Src src) {
    size_t n = std::strlen(text);
    size_t piece = from;
    for (size_t i = 0; i < n; ++i) {
      if (text[i] != '<') continue;
      const char* close = std::strchr(text + i + 1, '>');
      if (close == nullptr) {
        EmitLine(piece, src(i), TokenKind::kString);
        EmitLine(src(i), to, TokenKind::kInvalid);
        return;
      }
      size_t j = static_cast<size_t>(close - text);
      EmitLine(piece, src(i), TokenKind::kString);
      EmitLine(src(i), src(j) + 1, TokenKind::kEscape);
      if (recording_) {
        a_.escapes.push_back({{At(src(i)), At(src(j) + 1)}, parseByteValue(text + i + 1) & 0xFF});
      }
      piece = src(j) + 1;
      i = j;
    }
    EmitLine(piece, to, TokenKind::kString);
  }
  void CommandArgument() {
    EscapedString(reader_.argument(), spans().argumentStart, spans().argumentEnd,
                  [this](size_t i) { return Src(i); });
  }
  void PlainString() { EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kString); }
  void NameReference(size_t start, size_t end, Context expected, bool usable = true);

  // --- the first pass: which names define blocks ---

  void FirstPass();
  bool Skim(const KeywordTable& table);
  void Define(Context kind);
  static Context TopLevelContext(int index);

  // --- the second pass: every line in the block that reads it ---

  void SecondPass();
  void DeclarationToken(Block& block);
  void Close(Block& block, bool closed);
  int NextStatement(const KeywordTable& table, KeywordSet& given, int repeatable);

  // --- the blocks (walk_blocks.cc) ---

  void CommandsBlock(Block& block);
  void ModelBlock(Block& block);
  void TypefaceList();
  void TypefaceBlock(Block& block);
  bool FontRun(Block& typeface, bool proportional);
  int FontBlock(bool proportional);
  void PairsBlock(Block& block);
  int ByteItem(const char* p, const char* end);
  bool Item(char** item, const char** colon);
  bool WidthPairs(std::bitset<256>& given);
  bool TranslatePairs();

  Analysis& a_;
  MemoryPlatform platform_;
  Console console_{platform_};
  Diagnostics diagnostics_{console_};
  SourceReader reader_{platform_, diagnostics_};
  bool recording_ = false;
  Context context_ = Context::kTopLevel;
  uint64_t lineStart_ = 0;
  size_t textLength_ = 0;
  uint32_t lineNumber_ = 0;
  size_t lineTokens_ = 0;  // the first token of the current line
};

}  // namespace wdc::lsp
