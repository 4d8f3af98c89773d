// Walks a source line by line with the compiler's reader and block tables, recording what it reads.
#include "lsp/analysis.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "base/chars.h"
#include "base/console.h"
#include "base/diagnostics.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/keyword_set.h"
#include "compile/symbol_tables.h"
#include "platform/memory_platform.h"
#include "source/source_reader.h"
#include "source/values.h"

namespace wdc::lsp {

const char* ContextName(Context context) {
  switch (context) {
    case Context::kTopLevel:
      return "top level";
    case Context::kCommands:
      return "COMMANDS";
    case Context::kTypeface:
      return "TYPEFACE";
    case Context::kFont:
      return "FONT";
    case Context::kTranslates:
      return "TRANSLATES";
    case Context::kWidths:
      return "WIDTHS";
    case Context::kModel:
      return "MODEL";
  }
  return "";
}

const NameUse* Analysis::definitionOf(std::string_view name) const {
  auto it = definitions.find(std::string(name));
  return it == definitions.end() ? nullptr : &names[it->second];
}

size_t Analysis::lineAt(uint64_t offset) const {
  auto it = std::upper_bound(lines.begin(), lines.end(), offset,
                             [](uint64_t o, const Line& l) { return o < l.text.start; });
  return it == lines.begin() ? 0 : static_cast<size_t>(it - lines.begin() - 1);
}

const KeywordTable& KeywordsOf(Context context) {
  switch (context) {
    case Context::kCommands:
      return kCommandsKeywords;
    case Context::kTypeface:
      return kTypefaceKeywords;
    case Context::kFont:
      return kFontKeywords;
    case Context::kTranslates:
      return kTranslatesKeywords;
    case Context::kWidths:
      return kWidthsKeywords;
    case Context::kModel:
      return kModelKeywords;
    default:
      return kTopLevelKeywords;
  }
}

namespace {

constexpr const char* kSourceName = "PRN.WD";

// Length of the number at the start of `text` as the value readers take it.
size_t NumberLength(const char* text, int base, bool sign) {
  size_t n = 0;
  if (sign && (text[0] == '-' || text[0] == '+')) ++n;
  for (;; ++n) {
    unsigned char c = static_cast<unsigned char>(text[n]);
    if (c >= '0' && c <= '9') continue;
    unsigned char f = foldByte(c);
    if (base == 16 && f >= 'A' && f <= 'F') continue;
    break;
  }
  return n;
}

class Walker {
 public:
  Walker(std::string_view bytes, Analysis& a) : a_(a) {
    platform_.files[kSourceName].assign(bytes.begin(), bytes.end());
    a_.size = bytes.size();
  }

  void Run() {
    FirstPass();
    SecondPass();
    SortLineTokens();
    // Each line's tokens are in order, and lines come in order; this holds unless a token
    // was made for a line other than the current one.
    if (!std::is_sorted(a_.tokens.begin(), a_.tokens.end(), TokenBefore)) {
      std::stable_sort(a_.tokens.begin(), a_.tokens.end(), TokenBefore);
    }
  }

 private:
  // --- reading lines ---

  static bool TokenBefore(const Token& x, const Token& y) { return x.span.start < y.span.start; }
  // A line's tail (its comment or ignored bytes) is made before its other tokens.
  // A line has a handful of tokens: an insertion sort, stable and without allocation.
  void SortLineTokens() {
    std::vector<Token>& t = a_.tokens;
    for (size_t i = lineTokens_ + 1; i < t.size(); ++i) {
      for (size_t j = i; j > lineTokens_ && TokenBefore(t[j], t[j - 1]); --j) {
        std::swap(t[j], t[j - 1]);
      }
    }
    lineTokens_ = t.size();
  }

  bool NextLine() {
    SortLineTokens();
    int n = reader_.nextLine();
    const SourceReader::Spans& s = reader_.spans();
    lineStart_ = s.lineStart;
    if (n == status::kEndOfSource) {
      // An unfinished last line is never read: show it as such.
      if (recording_ && s.lineEnd > s.lineStart) {
        a_.lines.push_back({{s.lineStart, s.lineEnd}, context_});
        Emit(s.lineStart, s.lineEnd, TokenKind::kIgnored);
      }
      return false;
    }
    if (!recording_) return true;
    a_.lines.push_back({{s.lineStart, s.lineEnd}, context_});
    lineNumber_ = static_cast<uint32_t>(a_.lines.size());
    // What follows the text: a comment, or bytes past a zero byte or the line's length.
    uint64_t raw = s.lineEnd - s.lineStart;
    uint64_t stored = std::min<uint64_t>(raw, SourceReader::kLineLength);
    textLength_ = std::strlen(reader_.line());
    if (textLength_ < stored) {
      bool comment = bytes()[s.lineStart + textLength_] == '!';
      Emit(s.lineStart + textLength_, s.lineEnd,
           comment ? TokenKind::kComment : TokenKind::kIgnored);
    } else if (raw > stored) {
      Emit(s.lineStart + stored, s.lineEnd, TokenKind::kIgnored);
    }
    return true;
  }

  const uint8_t* bytes() { return platform_.files[kSourceName].data(); }
  size_t lineTokens_ = 0;  // the first token of the current line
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

  // The keyword of the statement just split, and what the line holds after the argument.
  // `block`: the keyword opens or closes a block.
  void KeywordToken(TokenKind kind, bool block = false) {
    EmitLine(spans().keywordStart, spans().keywordEnd, kind);
    if (block) MarkBlockKeyword();
    if (kind == TokenKind::kKeyword) {
      a_.keywords.push_back(
          {{At(spans().keywordStart), At(spans().keywordEnd)}, reader_.keyword(), context_});
    }
    const char* line = reader_.line();
    size_t rest = spans().argumentEnd;
    while (rest < textLength_ && isBlank(static_cast<unsigned char>(line[rest]))) ++rest;
    EmitLine(rest, textLength_, TokenKind::kIgnored);
  }
  // Marks the current line's keyword as one that opens or closes a block.
  void MarkBlockKeyword() {
    uint64_t start = At(spans().keywordStart);
    for (size_t i = a_.tokens.size(); recording_ && i > lineTokens_; --i) {
      if (a_.tokens[i - 1].span.start == start) {
        a_.tokens[i - 1].block = true;
        return;
      }
    }
  }
  // The whole argument is read past.
  void IgnoreArgument() {
    EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kIgnored);
  }

  // --- values ---

  void NumberArgument(int base) {
    size_t n = ArgumentLength();
    if (n == 0) return;
    uint16_t value = 0;
    if (parseUnsigned(reader_.argument(), base, &value) != status::kOk) {
      EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kInvalid);
      return;
    }
    size_t digits = NumberLength(reader_.argument(), base, false);
    EmitLine(Src(0), SrcEnd(0, digits), TokenKind::kNumber);
    if (digits < n) EmitLine(Src(digits), SrcEnd(digits, n), TokenKind::kIgnored);
  }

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

  // A block name in [start, end) of the argument that refers to a block of kind `expected`.
  // A name that the line cannot use (`usable` false) is still a use of that name.
  void NameReference(size_t start, size_t end, Context expected, bool usable = true) {
    std::string name(reader_.argument() + start, end - start);
    Span span{At(Src(start)), At(SrcEnd(start, end))};
    if (span.end == span.start) return;
    bool valid = usable && a_.definitionOf(name) != nullptr;
    Emit(span.start, span.end, valid ? TokenKind::kBlockName : TokenKind::kInvalid);
    a_.names.push_back({name, span, expected, false, spans().quoted});
  }

  // --- the first pass: which names define blocks ---

  void FirstPass() {
    recording_ = false;
    reader_.open(kSourceName);
    bool closed = true;
    while (closed && NextLine()) {
      int index = reader_.splitStatement(kTopLevelKeywords);
      Context kind = TopLevelContext(index);
      if (kind == Context::kTopLevel) continue;
      if (kind == Context::kTypeface || kind == Context::kTranslates || kind == Context::kWidths) {
        Define(kind);
      }
      closed = Skim(KeywordsOf(kind));
    }
  }
  bool Skim(const KeywordTable& table) {
    while (NextLine()) {
      if (reader_.splitStatement(table) == kCloseIndex) return true;
    }
    return false;
  }
  void Define(Context kind) {
    std::string name = reader_.argument();
    // A name too long or given before defines nothing, as in the symbol table.
    if (name.size() > SymbolTable::kNameLength || a_.definitions.count(name) != 0) return;
    size_t n = name.size();
    Span span{At(n ? Src(0) : spans().argumentStart), At(n ? SrcEnd(0, n) : spans().argumentStart)};
    a_.definitions.emplace(name, a_.names.size());
    a_.names.push_back({name, span, kind, true, spans().quoted});
  }

  static Context TopLevelContext(int index) {
    switch (index) {
      case 1:
        return Context::kCommands;
      case 2:
        return Context::kTypeface;
      case 3:
        return Context::kTranslates;
      case 4:
        return Context::kWidths;
      case 5:
        return Context::kModel;
      default:
        return Context::kTopLevel;
    }
  }

  // --- the second pass: every line in the block that reads it ---

  void SecondPass() {
    recording_ = true;
    reader_.open(kSourceName);
    while (NextLine()) {
      int index = reader_.splitStatement(kTopLevelKeywords);
      if (index == 0) continue;
      if (index == status::kNotFound) {
        KeywordToken(TokenKind::kInvalid);
        IgnoreArgument();
        continue;
      }
      Context kind = TopLevelContext(index);
      KeywordToken(TokenKind::kKeyword, true);
      Block block;
      block.kind = kind;
      block.keyword = {At(spans().keywordStart), At(spans().keywordEnd)};
      block.nameSpan = block.keyword;
      block.firstLine = lineNumber_;
      if (kind == Context::kCommands || kind == Context::kModel) {
        IgnoreArgument();
      } else {
        DeclarationToken(block);
      }
      context_ = kind;
      switch (kind) {
        case Context::kCommands:
          CommandsBlock(block);
          break;
        case Context::kTypeface:
          TypefaceBlock(block);
          break;
        case Context::kModel:
          ModelBlock(block);
          break;
        default:
          PairsBlock(block);
          break;
      }
      context_ = Context::kTopLevel;
      a_.blocks.push_back(std::move(block));
    }
  }

  void DeclarationToken(Block& block) {
    size_t n = ArgumentLength();
    if (n == 0) return;
    block.name = reader_.argument();
    Span span{At(Src(0)), At(SrcEnd(0, n))};
    block.nameSpan = span;
    const NameUse* d = a_.definitionOf(block.name);
    bool defines = d != nullptr && d->span.start == span.start;
    Emit(span.start, span.end, defines ? TokenKind::kBlockName : TokenKind::kInvalid, defines);
    // A block that repeats a name defines nothing, but still names it: a rename changes it too,
    // so that it stays a repetition.
    if (!defines) a_.names.push_back({block.name, span, block.kind, false, spans().quoted});
  }

  // Ends `block` at the current line.
  void Close(Block& block, bool closed) {
    block.lastLine = static_cast<uint32_t>(a_.lines.size());
    block.closed = closed;
  }

  // The shared loop of keyword blocks: the next statement the block acts on, or kBlockEnd.
  int NextStatement(const KeywordTable& table, KeywordSet& given, int repeatable) {
    while (NextLine()) {
      int index = reader_.splitStatement(table);
      if (index == kCloseIndex) {
        KeywordToken(TokenKind::kKeyword, true);
        return kClosed;
      }
      if (index == 0) continue;
      if (index == status::kNotFound || (given.has(index) && index != repeatable)) {
        KeywordToken(TokenKind::kInvalid);
        IgnoreArgument();
        continue;
      }
      given.add(index);
      KeywordToken(TokenKind::kKeyword);
      return index;
    }
    return kEnded;
  }
  static constexpr int kClosed = -100;
  static constexpr int kEnded = -101;

  bool Is(const char* word) const { return reader_.keywordIs(word); }

  void CommandsBlock(Block& block) {
    while (NextLine()) {
      int index = reader_.splitStatement(kCommandsKeywords);
      if (index == kCloseIndex) {
        KeywordToken(TokenKind::kKeyword, true);
        return Close(block, true);
      }
      if (index == 0) continue;
      if (index == status::kNotFound) {
        KeywordToken(TokenKind::kInvalid);
        IgnoreArgument();
        continue;
      }
      KeywordToken(TokenKind::kKeyword);
      if (Is("FLAGS")) {
        NumberArgument(16);
      } else if (Is("USE_DYL") || Is("HP_PCL_COMPATIBLE")) {
        IgnoreArgument();
      } else {
        CommandArgument();
      }
    }
    Close(block, false);
  }

  void ModelBlock(Block& block) {
    KeywordSet given;
    int nameIndex = kModelKeywords.find("NAME");
    for (;;) {
      int index = NextStatement(kModelKeywords, given, nameIndex);
      if (index < 0) return Close(block, index == kClosed);
      if (Is("TYPEFACE")) {
        TypefaceList();
      } else if (Is("FLAGS")) {
        NumberArgument(16);
      } else if (Is("NAME")) {
        PlainString();
      } else if (Is("LANDSCAPE_AVAILABLE") || Is("MIN_X_IS_DOTS_PER_INCH")) {
        IgnoreArgument();
      } else {
        NumberArgument(10);
      }
    }
  }

  void TypefaceList() {
    const char* text = reader_.argument();
    size_t n = ArgumentLength();
    size_t piece = static_cast<size_t>(skipBlanks(text) - text);
    for (;;) {
      const char* comma = std::strchr(text + piece, ',');
      size_t end = comma ? static_cast<size_t>(comma - text) : n;
      NameReference(piece, end, Context::kTypeface);
      if (comma == nullptr) return;
      EmitLine(Src(end), Src(end) + 1, TokenKind::kOperator);
      piece = end + 1;
    }
  }

  void TypefaceBlock(Block& block) {
    KeywordSet given;
    int fontIndex = kTypefaceKeywords.find("FONT");
    uint16_t flags = 0;
    for (;;) {
      int index = NextStatement(kTypefaceKeywords, given, fontIndex);
      if (index < 0) return Close(block, index == kClosed);
      if (Is("FLAGS")) {
        uint16_t value = 0;
        if (reader_.readHexArgument(&value) == status::kOk) flags |= value;
        NumberArgument(16);
      } else if (Is("PROPORTIONAL")) {
        flags |= 1;
        IgnoreArgument();
      } else if (Is("NAME")) {
        PlainString();
      } else if (Is("TYPE")) {
        bool known = kTypefaceClassList.find(reader_.argument()) != status::kNotFound;
        EmitLine(spans().argumentStart, spans().argumentEnd,
                 known ? TokenKind::kTypefaceClass : TokenKind::kInvalid);
      } else if (Is("TRANSLATE")) {
        NameReference(0, ArgumentLength(), Context::kTranslates);
      } else if (Is("FONT")) {
        MarkBlockKeyword();
        IgnoreArgument();
        if (!FontRun(block, (flags & 1) != 0)) return Close(block, false);
      } else {
        IgnoreArgument();
      }
    }
  }

  // The FONT blocks of one run; false when the source ended in it.
  bool FontRun(Block& typeface, bool proportional) {
    for (;;) {
      Block font;
      font.kind = Context::kFont;
      font.keyword = font.nameSpan = {At(spans().keywordStart), At(spans().keywordEnd)};
      font.firstLine = lineNumber_;
      Context outer = context_;
      context_ = Context::kFont;
      int end = FontBlock(proportional);
      context_ = outer;
      Close(font, end != kEnded);
      if (end == kFollowed) font.lastLine -= 1;
      typeface.fonts.push_back(std::move(font));
      if (end != kFollowed) return end == kClosed;
    }
  }
  static constexpr int kFollowed = -102;

  int FontBlock(bool proportional) {
    KeywordSet given;
    for (;;) {
      int index = NextStatement(kFontKeywords, given, -1);
      if (index < 0) return index;
      if (Is("FONT")) {
        MarkBlockKeyword();
        IgnoreArgument();
        return kFollowed;
      }
      if (Is("COMMAND")) {
        CommandArgument();
      } else if (Is("WIDTH") || Is("WIDTH_BOLD") || Is("WIDTH_ITALIC") || Is("WIDTH_BOLD_ITALIC")) {
        uint16_t field = 0;
        if (reader_.readWidthArgument(&field) == status::kOk) {
          if (proportional) {
            EmitLine(spans().argumentStart, spans().argumentEnd, TokenKind::kInvalid);
          } else {
            NumberArgument(10);
          }
        } else if (proportional) {
          NameReference(0, ArgumentLength(), Context::kWidths);
        } else {
          NameReference(0, ArgumentLength(), Context::kWidths, false);
        }
      } else {
        NumberArgument(10);
      }
    }
  }

  // WIDTHS and TRANSLATES: every line but the closing one is read as pairs.
  void PairsBlock(Block& block) {
    const KeywordTable& table = KeywordsOf(block.kind);
    std::bitset<256> given;
    while (NextLine()) {
      if (reader_.splitStatement(table) == kCloseIndex) {
        KeywordToken(TokenKind::kKeyword, true);
        return Close(block, true);
      }
      bool more = block.kind == Context::kWidths ? WidthPairs(given) : TranslatePairs();
      if (!more) return Close(block, false);  // a pair without colon ends the block
    }
    Close(block, false);
  }

  size_t Offset(const char* p) { return static_cast<size_t>(p - reader_.line()); }

  // A byte value of a pair in [p, end): its number and what the reader passes over.
  int ByteItem(const char* p, const char* end) {
    int value = parseByteValue(p);
    size_t digits = NumberLength(p, 10, true);
    if (value < 0) {
      EmitLine(Offset(p), Offset(end), TokenKind::kInvalid);
    } else {
      EmitLine(Offset(p), Offset(p) + digits, TokenKind::kNumber);
      const char* rest = p + digits;
      while (rest < end && !isBlank(static_cast<unsigned char>(*rest))) ++rest;
      EmitLine(Offset(p) + digits, Offset(rest), TokenKind::kIgnored);
    }
    return value;
  }

  // The item before the next colon; false (the rest of the line invalid) when there is none.
  bool Item(char** item, const char** colon) {
    char* before = skipBlanks(reader_.cursor());
    if (reader_.nextItemBefore(':', item) != status::kOk) {
      EmitLine(Offset(before), textLength_, TokenKind::kInvalid);
      return false;
    }
    *colon = reader_.cursor() - 1;
    return true;
  }

  bool WidthPairs(std::bitset<256>& given) {
    for (;;) {
      reader_.setCursor(skipBlanks(reader_.cursor()));
      if (*reader_.cursor() == 0) return true;
      char* item = nullptr;
      const char* colon = nullptr;
      if (!Item(&item, &colon)) return false;
      int code = parseByteValue(item);
      if (code >= 0 && given[static_cast<size_t>(code)]) {
        // The compiler reports the byte and skips the rest of the line.
        EmitLine(Offset(item), Offset(colon), TokenKind::kInvalid);
        EmitLine(Offset(colon), Offset(colon) + 1, TokenKind::kOperator);
        EmitLine(Offset(colon) + 1, textLength_, TokenKind::kIgnored);
        return true;
      }
      ByteItem(item, colon);
      EmitLine(Offset(colon), Offset(colon) + 1, TokenKind::kOperator);
      char* word = nullptr;
      reader_.nextWord(&word);
      const char* wordEnd = word + std::strlen(word);
      int width = code < 0 ? -1 : ByteItem(word, wordEnd);
      if (code < 0) EmitLine(Offset(word), Offset(wordEnd), TokenKind::kInvalid);
      if (code >= 0) {
        given[static_cast<size_t>(code)] = (width & 0xFF) != 0;
        a_.widths.push_back({{At(Offset(item)), At(Offset(wordEnd))}, code, width & 0xFF});
      }
    }
  }

  bool TranslatePairs() {
    reader_.setCursor(skipBlanks(reader_.cursor()));
    while (*reader_.cursor() != 0) {
      char* item = nullptr;
      const char* colon = nullptr;
      if (!Item(&item, &colon)) return false;
      ByteItem(item, colon);
      EmitLine(Offset(colon), Offset(colon) + 1, TokenKind::kOperator);
      if (*reader_.cursor() == '"') {
        size_t open = Offset(reader_.cursor());
        char value[SourceReader::kLineLength + 1];
        reader_.scanQuoted(value);
        EscapedString(value, open, Offset(reader_.cursor()),
                      [open](size_t i) { return open + 1 + i; });
      } else {
        char* word = nullptr;
        reader_.nextWord(&word);
        ByteItem(word, word + std::strlen(word));
      }
      reader_.setCursor(skipBlanks(reader_.cursor()));
    }
    return true;
  }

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
};

}  // namespace

Analysis Analyze(std::string_view bytes) {
  Analysis a;
  Walker(bytes, a).Run();
  return a;
}

}  // namespace wdc::lsp
