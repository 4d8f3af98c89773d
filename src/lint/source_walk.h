// One walk over a source that follows the compiler's reading of it and collects the warnings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/console.h"
#include "base/diagnostics.h"
#include "base/keyword_table.h"
#include "compile/keyword_set.h"
#include "hosts/memory_platform.h"
#include "lint/lint.h"
#include "lint/statement_parts.h"
#include "source/source_reader.h"

namespace wdc::lint {

// Kinds of blocks, numbered as the top-level keywords; a FONT block is one more.
enum BlockKind {
  kNoBlock = 0,
  kCommandsBlock,
  kTypefaceBlock,
  kTranslatesBlock,
  kWidthsBlock,
  kModelBlock,
  kFontBlock
};

// "COMMANDS" ... "MODEL", or "FONT".
std::string KindName(BlockKind kind);

class SourceWalk {
 public:
  // `errors` are the compiler's errors sorted by line; the walk gives them columns and notes.
  SourceWalk(std::string_view bytes, std::vector<Finding>& errors);
  // The warnings, in the order found.
  std::vector<Finding> Run();

 private:
  struct Symbol {
    std::string name;
    BlockKind kind;
    Location where;
    bool used = false;
  };
  struct Reference {
    std::string name;
    BlockKind kind;  // the kind the reference needs
    std::string keyword;
    Location where;
  };
  struct OpenBlock {
    BlockKind kind;
    Location where;
    bool warned = false;
  };
  struct ModelName {
    std::string name;
    Location where;
  };
  // How a statement's argument is read, for the checks every statement gets.
  enum class Argument { kNone, kName, kText, kCommand, kNumber, kHex };

  // Reading, splitting and the first pass's view of the same lines.
  bool next();
  int split(const KeywordTable& table);
  void followFirstPass();
  void locateErrors();
  const StatementParts& parts();
  int nextStatement(const KeywordTable& table, KeywordSet& given, int repeatable);
  void checkInside();

  // The blocks, as the second pass reads them.
  void commandsBlock();
  void modelBlock();
  void typefaceBlock();
  bool fontBlock(bool proportional);
  void widthsBlock();
  void translatesBlock();
  void typefaceList();

  // Checks shared by the blocks.
  void checkStatement(Argument kind);
  void checkEscapes(const char* text, const std::function<uint32_t(size_t)>& offset);
  // Warns about characters after the number that starts `text`; false when none is there.
  bool checkNumber(const char* text, int base, bool sign, uint32_t offset, const char* what);
  bool warnTrailing(const char* text, int base, bool sign, uint32_t offset, const char* what);
  void reference(const char* name, BlockKind kind, const char* keyword, Location where);
  void checkLastLine();
  void finish();

  Location here(uint32_t begin, uint32_t end) const;
  Location keywordRange();
  Location argumentRange();
  void warn(const char* name, Location where, std::string text, std::vector<Note> notes = {});
  // The nth error of that text on that line, or nullptr.
  Finding* errorAt(int64_t line, std::string_view text, size_t nth = 0);
  bool widthPairs(uint8_t* widths);
  // Line `number` of the source as written, when the reader's copy of it begins the same way.
  std::string_view rawLine(uint32_t number);
  bool translatePairs();

  MemoryPlatform platform_;
  Console console_{platform_};
  Diagnostics diagnostics_{console_};
  SourceReader reader_{platform_, diagnostics_};
  std::vector<Finding>& errors_;
  size_t nextError_ = 0;
  std::vector<Finding> warnings_;

  uint32_t line_ = 0;
  bool partsValid_ = false;
  StatementParts parts_;
  std::string_view bytes_;
  std::vector<size_t> lineStarts_;  // offsets of the lines in `bytes_`, split at CR and LF

  // The first pass: its open block and what it defines.
  BlockKind firstOpen_ = kNoBlock;
  Location firstOpenWhere_;
  bool firstStopped_ = false;
  std::vector<Symbol> symbols_;
  std::unordered_map<std::string, size_t> symbolIndex_;
  std::vector<ModelName> models_;

  // The second pass.
  std::vector<OpenBlock> open_;
  std::vector<Reference> references_;
  bool sawCommands_ = false;
  int blocks_[kFontBlock + 1] = {};
  Location firstFontCommand_;
  std::vector<Location> translated_;  // where each code of the open TRANSLATES block was given
};

}  // namespace wdc::lint
