// The two passes over the source: numbering and naming the blocks, then compiling them.
#include <cstring>

#include "base/messages.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"
#include "compile/quick_pairs.h"
#include "compile/statement_loop.h"

namespace wdc {
namespace {

using namespace top_level_keyword;

// The first words of the lines the first pass acts on, at the top level and in each block
// it skims: the other lines are counted, not read, when no tool watches the walk.
constexpr const char* kBlockWords[] = {"COMMANDS", "TYPEFACE", "TRANSLATES", "WIDTHS", "MODEL", ""};
constexpr const char* kCommandsWords[] = {"END_COMMANDS", "FLAGS", "USE_DYL", "HP_PCL_COMPATIBLE",
                                          ""};
constexpr const char* kTypefaceWords[] = {"END_TYPEFACE", "COMMAND", ""};
constexpr const char* kModelWords[] = {"END_MODEL", "NAME", ""};

// Whether the first pass reads every line, for a tool that hears each.
bool ReadsEveryLine(const Compilation& c) { return c.observer != nullptr && c.everyFirstPassLine; }

// Moves to the next line whose first word is one of `words`, or to the next line at all
// when a tool hears every line; false at the end of the source.
bool NextLineOf(Compilation& c, const char* const* words) {
  SourceReader& r = c.reader;
  if (ReadsEveryLine(c)) return r.nextLine() != status::kEndOfSource;
  for (;;) {
    int s = r.skipLineUnless(words);
    if (s == status::kEndOfSource) return false;
    if (s != 0) return true;
  }
}

// Reads the block's lines up to its closing keyword, handing each other line to `onLine`,
// which acts only on lines that start with one of `words`. Reports the missing closing line
// when the source ends first.
template <typename OnLine>
bool SkimBlock(Compilation& c, const KeywordTable& table, const char* const* words, OnLine onLine) {
  SourceReader& r = c.reader;
  while (NextLineOf(c, words)) {
    if (r.splitStatement(table) == kCloseIndex) return true;
    onLine();
  }
  c.diagnostics.reportFormatted(msg::kMissingBlockEnd, {table.words[kCloseIndex]});
  return false;
}

// A block whose lines the first pass does not read: only the first word of each line is
// looked at, for the closing keyword, unless a tool watches the walk.
bool SkipBlock(Compilation& c, const KeywordTable& table) {
  if (ReadsEveryLine(c)) return SkimBlock(c, table, nullptr, [] {});
  SourceReader& r = c.reader;
  const char* close = table.words[kCloseIndex];
  for (int s; (s = r.skipLineUnless(close)) != status::kEndOfSource;) {
    if (s == 0 || !quick::FirstWordIs(r.lineText(), close)) continue;
    r.splitStatement(table);
    return true;
  }
  c.diagnostics.reportFormatted(msg::kMissingBlockEnd, {close});
  return false;
}

void ReadGlobalFlag(Compilation& c) {
  SourceReader& r = c.reader;
  if (r.keywordIs("FLAGS")) {
    uint16_t value = 0;
    if (r.readHexArgument(&value) == status::kOk) {
      ObserveNumberArgument(c, 16);
      c.header.globalFlags |= value;
    } else {
      c.diagnostics.reportFormatted(msg::kIllegalValue, {"FLAGS", r.argument()});
    }
  } else if (r.keywordIs("USE_DYL")) {
    c.header.globalFlags |= format::kGlobalUseDyl;
  } else if (r.keywordIs("HP_PCL_COMPATIBLE")) {
    c.header.globalFlags |= format::kGlobalHpPclCompatible;
  }
}

// Enters the name of the block just opened, and tells a watching tool.
void DefineBlockName(Compilation& c, BlockKind kind) {
  const char* name = c.reader.argument();
  bool entered = c.symbols.DefineSymbol(name, c.recordCounter);
  if (c.observer != nullptr) c.observer->symbolDefined(kind, name, entered);
}

}  // namespace

void FirstPass(Compilation& c) {
  SourceReader& r = c.reader;
  WalkObserver* o = c.observer;
  if (o != nullptr) o->passStarted(1);
  c.everyFirstPassLine = o != nullptr && o->watchesFirstPassLines();
  c.recordCounter = 1;
  std::memset(c.header.magic, 0, sizeof(c.header.magic));
  std::memcpy(c.header.magic, format::kMagic, sizeof(format::kMagic));
  c.header.globalFlags = 0;

  bool closed = true;
  while (closed && NextLineOf(c, kBlockWords)) {
    int index = r.splitStatement(kTopLevelKeywords);
    if (index < kCommands || index > kModel) continue;
    const auto kind = static_cast<BlockKind>(index);
    if (o != nullptr) o->blockStarted(kind);
    switch (index) {
      case kCommands:
        ++c.recordCounter;
        closed = SkimBlock(c, kCommandsKeywords, kCommandsWords, [&] { ReadGlobalFlag(c); });
        break;
      case kTypeface:
        ++c.recordCounter;
        DefineBlockName(c, kind);
        closed = SkimBlock(c, kTypefaceKeywords, kTypefaceWords, [&] {
          if (r.keywordIs("COMMAND")) c.fontCommands.DefineFontCommand(r.argument());
        });
        break;
      case kTranslates:
      case kWidths:
        ++c.recordCounter;
        DefineBlockName(c, kind);
        closed = SkipBlock(c, index == kWidths ? kWidthsKeywords : kTranslatesKeywords);
        break;
      default:  // kModel
        ++c.recordCounter;
        closed = SkimBlock(c, kModelKeywords, kModelWords, [&] {
          if (!r.keywordIs("NAME")) return;
          c.models.AddModel(r.argument(), c.recordCounter);
          if (o != nullptr) o->modelNamed(r.argument());
        });
        break;
    }
    if (o != nullptr) o->blockEnded(kind);
  }

  if (r.rewind() != 0) {
    // The second pass then meets the end of the source at once.
    c.diagnostics.report(msg::kCannotReadInput);
  }
}

void CompileSource(Compilation& c) {
  SourceReader& r = c.reader;
  FirstPass(c);
  c.discardAfterErrors();
  c.writer.StartRecordFile(c.header, c.models);
  WalkObserver* o = c.observer;
  if (o != nullptr) o->passStarted(2);
  while (!c.heapExhausted && r.nextLine() != status::kEndOfSource) {
    int index = r.splitStatement(kTopLevelKeywords);
    bool block = index >= kCommands && index <= kModel;
    if (block && o != nullptr) {
      o->blockStarted(static_cast<BlockKind>(index));
      // The first pass took the names; COMMANDS and MODEL lines have none.
      bool named = index != kCommands && index != kModel;
      o->argumentRead(named ? ArgumentUse::kName : ArgumentUse::kIgnored);
    }
    switch (index) {
      case status::kNotFound:
        c.diagnostics.reportFormatted(msg::kIllegalCommand, {r.keyword()});
        break;
      case kCommands:
        CompileCommandsBlock(c);
        break;
      case kTypeface:
        CompileTypefaceBlock(c);
        break;
      case kTranslates:
        CompileTranslatesBlock(c);
        break;
      case kWidths:
        CompileWidthsBlock(c);
        break;
      case kModel:
        CompileModelBlock(c);
        break;
      default:
        break;
    }
    if (block && o != nullptr) o->blockEnded(static_cast<BlockKind>(index));
  }
  if (c.heapExhausted) return;
  c.discardAfterErrors();
  c.writer.FinishRecordFile();
}

}  // namespace wdc
