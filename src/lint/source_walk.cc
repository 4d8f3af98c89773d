// The walk's reading of lines, its view of the first pass, its findings and the summary.
#include "lint/source_walk.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/chars.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/statement_loop.h"
#include "compile/symbol_tables.h"
#include "lint/warning_list.h"

namespace wdc::lint {
namespace {

// Reads a printer source a second time, beside the compiler, to place the compiler's errors in
// their lines and to gather warnings. Run pulls lines through next(), which first gives that
// line's errors their columns; split() then matches the keyword and feeds the same line to
// followFirstPass(), which records block and model names independently of the block being walked.
// The block walkers leave behind references, open blocks and counts, and finish() resolves them
// once the source has ended. The walk moves forward only: cached statement parts belong to the
// current line, and the error cursor relies on errors sorted by line.
constexpr const char* kFile = "PRN.WD";

// No length test is needed: substr clamps, so a shorter text simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
// The size test must come first, since the unsigned subtraction would wrap for a text shorter than
// the suffix and substr would throw.
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

const KeywordTable& TableOf(BlockKind kind) {
  switch (kind) {
    case kCommandsBlock:
      return kCommandsKeywords;
    case kTypefaceBlock:
      return kTypefaceKeywords;
    case kTranslatesBlock:
      return kTranslatesKeywords;
    case kWidthsBlock:
      return kWidthsKeywords;
    case kModelBlock:
      return kModelKeywords;
    default:
      // Font blocks land here, and so does kNoBlock, so a caller that may have no open block must
      // test for that first.
      return kFontKeywords;
  }
}

}  // namespace

// The values from kCommandsBlock to kModelBlock double as indexes into the top-level keyword
// table; whatever lies outside that range is called FONT.
std::string KindName(BlockKind kind) {
  if (kind >= kCommandsBlock && kind <= kModelBlock) return kTopLevelKeywords.words[kind];
  return "FONT";
}

// The source is copied into the in-memory platform so that the reader can open it like a file.
// bytes_ still views the caller's buffer, and errors_ is the caller's own list, changed in place;
// both must outlive the walk.
SourceWalk::SourceWalk(std::string_view bytes, std::vector<Finding>& errors)
    : errors_(errors), bytes_(bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  platform_.files[kFile] = MemoryPlatform::Bytes(data, data + bytes.size());
}

// Good for one run per object: the warnings are moved out at the end, and the cursors and
// collected names are not reset. A source that cannot be opened gives an empty list.
std::vector<Finding> SourceWalk::Run() {
  if (reader_.open(kFile) != 0) return {};
  while (next()) {
    switch (split(kTopLevelKeywords)) {
      case kCommandsBlock:
        commandsBlock();
        break;
      case kTypefaceBlock:
        typefaceBlock();
        break;
      case kTranslatesBlock:
        translatesBlock();
        break;
      case kWidthsBlock:
        widthsBlock();
        break;
      case kModelBlock:
        modelBlock();
        break;
      default:
        break;  // the compiler reports what is not a block
    }
  }
  // Comes after the loop because it uses the line number that next() stored on meeting the end of
  // the source.
  checkLastLine();
  finish();
  reader_.close();
  return std::move(warnings_);
}

// The line number is stored and the cached parts dropped before the end is tested, so
// checkLastLine() sees the final number and parts() cannot answer for an older line. A line that
// is too long is still walked, with the text that was kept.
bool SourceWalk::next() {
  int n = reader_.nextLine();
  line_ = static_cast<uint32_t>(reader_.lineNumber());
  partsValid_ = false;
  if (n == status::kEndOfSource) return false;
  if (n == status::kLineTooLong) {
    constexpr size_t kKept = SourceReader::kLineLength;
    std::vector<Note> notes;
    std::string_view raw = rawLine(line_);
    auto blank = [&](size_t i) { return isBlank(static_cast<unsigned char>(raw[i])); };
    // Offset kKept - 1 is the last character kept and kKept the first one dropped; when neither is
    // blank, a word straddles the cut. With kKept at 256, a word at offsets 250 to 259 keeps its
    // first 6 characters. An empty raw line fails the size test, and the warning then goes out
    // without a note.
    if (raw.size() > kKept && !blank(kKept - 1) && !blank(kKept)) {
      size_t begin = kKept - 1, end = kKept;
      while (begin > 0 && !blank(begin - 1)) --begin;
      while (end < raw.size() && !blank(end)) ++end;
      std::string word(raw.substr(begin, end - begin));
      notes.push_back(Note{here(static_cast<uint32_t>(begin), static_cast<uint32_t>(end)),
                           "'" + word + "' is cut to '" + word.substr(0, kKept - begin) + "'"});
    }
    // Columns count from 1, so the dropped text starts at kKept + 1. The max keeps the range one
    // column wide when rawLine() found nothing.
    warn(warn::kLineTooLong,
         Location{line_, static_cast<uint32_t>(kKept + 1),
                  static_cast<uint32_t>(std::max(raw.size(), kKept + 1) + 1)},
         "the line is longer than 256 characters: the rest of it is not read", std::move(notes));
  }
  if (nextError_ < errors_.size()) locateErrors();
  return true;
}

// Gives the uncut text of a line that fills the reader's buffer, as a view into bytes_, or an
// empty view when the line is shorter or cannot be matched. The table of line starts is built on
// the first call and kept.
std::string_view SourceWalk::rawLine(uint32_t number) {
  if (lineStarts_.empty()) {
    lineStarts_.push_back(0);
    for (size_t i = 0; i < bytes_.size(); ++i) {
      char c = bytes_[i];
      if (c != '\r' && c != '\n') continue;
      char other = c == '\r' ? '\n' : '\r';
      // A carriage return and line feed, in either order, make one line end, while two equal
      // characters make two. "A\r\nB\n" gives the starts 0, 3 and 5.
      if (i + 1 < bytes_.size() && bytes_[i + 1] == other) ++i;
      lineStarts_.push_back(i + 1);
    }
  }
  // The last entry is where the text after the final line end starts, so an unterminated last line
  // has no end here and yields nothing.
  if (number == 0 || number >= lineStarts_.size()) return {};
  size_t begin = lineStarts_[number - 1];
  size_t end = lineStarts_[number];
  while (end > begin && (bytes_[end - 1] == '\r' || bytes_[end - 1] == '\n')) --end;
  std::string_view line = bytes_.substr(begin, end - begin);
  // A Ctrl-Z ends a line early; then this split does not match the reader's, and says nothing.
  constexpr size_t kKept = SourceReader::kLineLength;
  if (line.size() < kKept || line.substr(0, kKept) != std::string_view(reader_.line(), kKept)) {
    return {};
  }
  return line;
}

// The reader delivers a last line only when a line end, or a Ctrl-Z after its text, ends it.
void SourceWalk::checkLastLine() {
  size_t end = bytes_.find_last_of("\r\n");
  std::string_view tail = bytes_.substr(end == std::string_view::npos ? 0 : end + 1);
  // An empty tail means that the source ends with a line end, or is empty.
  if (tail.empty() || tail.find('\x1A') != std::string_view::npos) return;
  size_t first = 0;
  while (first < tail.size() && isBlank(static_cast<unsigned char>(tail[first]))) ++first;
  // Blanks, a comment or a NUL at the start lose nothing by going unread. Past this test
  // tail[first] is not blank, which also stops the backward loop below.
  if (first == tail.size() || tail[first] == '!' || tail[first] == 0) return;
  size_t last = tail.size();
  while (isBlank(static_cast<unsigned char>(tail[last - 1]))) --last;
  warn(warn::kMissingLineEnd,
       Location{line_, static_cast<uint32_t>(first + 1), static_cast<uint32_t>(last + 1)},
       "the last line has no line end, so it is not read: '" +
           std::string(tail.substr(first, std::min<size_t>(last - first, 40))) +
           (last - first > 40 ? "...'" : "'"));
}

// Lines have to be split through here rather than by the reader directly, or the first pass's view
// would miss blocks that open, close or take a name. The reader must split first, because
// followFirstPass() reads the keyword and argument it leaves.
int SourceWalk::split(const KeywordTable& table) {
  int index = reader_.splitStatement(table);
  followFirstPass();
  return index;
}

// Located at most once per line; next() clears the flag, so a reference kept across a call of
// next() would show another line's parts.
const StatementParts& SourceWalk::parts() {
  if (!partsValid_) {
    parts_ = LocateStatement(reader_.line());
    partsValid_ = true;
  }
  return parts_;
}

// Turns zero-based offsets with an exclusive end into columns from 1: offsets 0 and 4 become
// columns 1 and 5.
Location SourceWalk::here(uint32_t begin, uint32_t end) const {
  return Location{line_, begin + 1, end + 1};
}

Location SourceWalk::keywordRange() {
  const StatementParts& p = parts();
  // Column 0 means that the place in the line is unknown; locateErrors() tests for it.
  if (!p.hasKeyword()) return Location{line_, 0, 0};
  return here(p.keywordBegin, p.keywordEnd);
}

Location SourceWalk::argumentRange() {
  const StatementParts& p = parts();
  // A missing argument is shown at the keyword instead, but an empty one in quotes still has a
  // place of its own.
  if (p.argumentEnd == p.argumentBegin && !p.quoted) return keywordRange();
  return here(p.argumentBegin, p.argumentEnd);
}

// Passes over errors of earlier lines, then places those of the current one. nextError_ never goes
// back, so errors_ must be sorted by line.
void SourceWalk::locateErrors() {
  while (nextError_ < errors_.size() && errors_[nextError_].where.line < line_) ++nextError_;
  for (size_t i = nextError_; i < errors_.size() && errors_[i].where.line == line_; ++i) {
    const std::string& t = errors_[i].text;
    if (StartsWith(t, "Missing delimiter") || StartsWith(t, "Illegal byte number") ||
        StartsWith(t, "Illegal translate value") || StartsWith(t, "Width of byte") ||
        StartsWith(t, "Translate table")) {
      continue;  // about one pair of the line: the walk of the pairs places them
    }
    // These messages concern the statement as a whole, so they point at its keyword; the others
    // point at the argument.
    bool aboutKeyword = StartsWith(t, "Illegal command ") || EndsWith(t, " already specified") ||
                        EndsWith(t, " not specified") || StartsWith(t, "SCALED ") ||
                        StartsWith(t, "Width of character ") || StartsWith(t, "Too many FONT") ||
                        StartsWith(t, "Commands record") || StartsWith(t, "too many records") ||
                        StartsWith(t, "Compiled driver");
    Location where = aboutKeyword ? keywordRange() : argumentRange();
    // An unknown or empty range leaves the error with the location it already had.
    if (where.column != 0 && where.endColumn > where.column) errors_[i].where = where;
  }
}

// A line of the first pass: it opens, closes and names the blocks that the lists hold.
void SourceWalk::followFirstPass() {
  const char* keyword = reader_.keyword();
  if (firstOpen_ == kNoBlock) {
    int index = kTopLevelKeywords.find(keyword);
    // Outside a block only the top-level block keywords count, which is why firstOpen_ never
    // becomes a FONT block.
    if (index < kCommandsBlock || index > kModelBlock) return;
    firstOpen_ = static_cast<BlockKind>(index);
    firstOpenWhere_ = keywordRange();
    if (firstOpen_ == kCommandsBlock || firstOpen_ == kModelBlock) return;
    std::string name = reader_.argument();
    if (name.empty()) {
      warn(warn::kEmptyName, keywordRange(), KindName(firstOpen_) + " block with an empty name");
    }
    // The first definition of a name wins, whatever the kind of the later one, since all named
    // blocks share one index. An empty name is warned about above but still entered, once.
    if (name.size() > SymbolTable::kNameLength || symbolIndex_.count(name) != 0) return;
    // The index has to be taken before the push, while size() is still the position the new symbol
    // will get.
    symbolIndex_.emplace(name, symbols_.size());
    symbols_.push_back(Symbol{name, firstOpen_, argumentRange()});
    return;
  }
  // While a block is open only its own closing keyword ends it. A block opened inside it is
  // therefore not entered as a symbol, and references to its name find nothing.
  const char* close = TableOf(firstOpen_).words[kCloseIndex];
  if (keyword[0] == close[0] && std::strcmp(keyword, close) == 0) {
    firstOpen_ = kNoBlock;
  } else if (firstOpen_ == kModelBlock && std::strcmp(keyword, "NAME") == 0) {
    models_.push_back(ModelName{reader_.argument(), argumentRange()});
  }
}

// Returns the next statement the block accepts, or kBlockEnd at the closing line or the end of the
// source. The caller keeps `given` between calls: a second line of the same index is skipped
// unless that index is `repeatable`, so only the first is checked further.
int SourceWalk::nextStatement(const KeywordTable& table, KeywordSet& given, int repeatable) {
  while (next()) {
    int index = split(table);
    if (index == kCloseIndex) {
      checkStatement(Argument::kNone);
      return kBlockEnd;
    }
    if (index == status::kNotFound) {
      // An unknown keyword may be the sign of a block left open, so it is examined before being
      // passed over.
      checkInside();
      continue;
    }
    if (index == 0) continue;
    if (given.has(index) && index != repeatable) continue;
    given.add(index);
    return index;
  }
  return kBlockEnd;
}

// A line that opens a block, or closes a block of another kind, means that the open block
// lacks its closing line: the compiler reads the line as part of it.
void SourceWalk::checkInside() {
  // One warning for each open block is enough, as the lines after the first stray one would mostly
  // repeat it.
  if (open_.empty() || open_.back().warned) return;
  const char* keyword = reader_.keyword();
  // Most lines start with no letter that a block keyword starts with.
  static const std::array<bool, 256> kFirstLetters = [] {
    std::array<bool, 256> first{};
    for (int kind = kCommandsBlock; kind <= kFontBlock; ++kind) {
      first[static_cast<unsigned char>(
          TableOf(static_cast<BlockKind>(kind)).words[kCloseIndex][0])] = true;
      if (kind != kFontBlock)
        first[static_cast<unsigned char>(kTopLevelKeywords.words[kind][0])] = true;
    }
    return first;
  }();
  if (!kFirstLetters[static_cast<unsigned char>(keyword[0])]) return;
  // The letter table is only a quick filter; the full comparisons from here on decide.
  int top = kTopLevelKeywords.find(keyword);
  bool opens = top >= kCommandsBlock && top <= kModelBlock;
  // The closing line of another kind of block: that block was read as part of this one, as
  // a MODEL block left open reads the TYPEFACE line after it as its own.
  bool closesOther = false;
  for (int other = kCommandsBlock; other <= kModelBlock; ++other) {
    closesOther |=
        other != open_.back().kind &&
        std::strcmp(keyword, TableOf(static_cast<BlockKind>(other)).words[kCloseIndex]) == 0;
  }
  if (!opens && !closesOther) return;
  OpenBlock& b = open_.back();
  b.warned = true;
  std::string kind = KindName(b.kind);
  warn(warn::kUnclosedBlock, keywordRange(),
       std::string(keyword) + " inside the " + kind + " block of line " +
           std::to_string(b.where.line) + ", which has no " + TableOf(b.kind).words[kCloseIndex] +
           " before it",
       {Note{b.where, "the " + kind + " block opens here"}});
}

// Only stored here, since the named block may be defined further down; finish() resolves it.
void SourceWalk::reference(const char* name, BlockKind kind, const char* keyword, Location where) {
  references_.push_back(Reference{name, kind, keyword, where});
}

void SourceWalk::warn(const char* name, Location where, std::string text, std::vector<Note> notes) {
  warnings_.push_back(Finding{Severity::kWarning, where, std::move(text), name, std::move(notes)});
}

// Finds the nth error, from 0, with exactly this text on a line, or null. The binary search needs
// errors_ sorted by line, and nth falls only on a matching text. The pointer holds until errors_
// grows or is reordered.
Finding* SourceWalk::errorAt(int64_t line, std::string_view text, size_t nth) {
  auto it = std::lower_bound(errors_.begin(), errors_.end(), line,
                             [](const Finding& f, int64_t l) { return f.where.line < l; });
  for (; it != errors_.end() && it->where.line == line; ++it) {
    if (it->text == text && nth-- == 0) return &*it;
  }
  return nullptr;
}

void SourceWalk::finish() {
  // The first pass reports the block that the end of the source left open.
  if (firstOpen_ != kNoBlock) {
    std::string missing = std::string("Missing ") + TableOf(firstOpen_).words[kCloseIndex];
    for (Finding& e : errors_) {
      if (e.text == missing) {
        e.notes.push_back(
            Note{firstOpenWhere_, "the " + KindName(firstOpen_) + " block opens here"});
      }
    }
  }

  std::unordered_map<std::string, size_t> unknownOnLine;
  std::unordered_map<std::string, bool> faulted;  // one warning for a name on a line
  for (const Reference& ref : references_) {
    auto found = symbolIndex_.find(ref.name);
    if (found == symbolIndex_.end()) {
      std::string text = std::string("Illegal ") + ref.keyword;
      size_t& nth = unknownOnLine[std::to_string(ref.where.line) + text];
      Finding* e = errorAt(ref.where.line, text, nth++);
      if (e != nullptr) e->notes.push_back(Note{ref.where, "'" + ref.name + "' names no block"});
      continue;
    }
    Symbol& s = symbols_[found->second];
    // Set before the kinds are compared, so a block named where another kind is needed gets that
    // warning and not also the one for being unused.
    s.used = true;
    if (s.kind != ref.kind && !faulted[std::to_string(ref.where.line) + ":" + ref.name]) {
      faulted[std::to_string(ref.where.line) + ":" + ref.name] = true;
      warn(warn::kWrongBlockKind, ref.where,
           "'" + ref.name + "' is a " + KindName(s.kind) + " block, but " + ref.keyword +
               " needs a " + KindName(ref.kind) + " block",
           {Note{s.where, "'" + ref.name + "' is defined here"}});
    }
  }

  for (const Symbol& s : symbols_) {
    if (s.used) continue;
    // A block can only be used by a block of the kind above it: a fragment of a driver
    // without any such block is not faulted.
    BlockKind user = s.kind == kTypefaceBlock ? kModelBlock : kTypefaceBlock;
    if (blocks_[user] == 0) continue;
    warn(warn::kUnusedBlock, s.where,
         "nothing uses the " + KindName(s.kind) + " block '" + s.name + "'");
  }

  if (!sawCommands_ && firstFontCommand_.line != 0) {
    warn(warn::kMissingCommandsBlock, firstFontCommand_,
         "a font command, but no COMMANDS block: the driver names commands it does not hold");
  }

  std::unordered_map<std::string, size_t> firstModel;
  for (size_t i = 0; i < models_.size(); ++i) {
    const ModelName& m = models_[i];
    if (m.name.size() > ModelList::kNameLength) continue;
    // emplace keeps the first index, so each repeat points back to the first use: a name at
    // positions 0, 2 and 5 warns at 2 and 5, both with a note at 0.
    auto [at, fresh] = firstModel.emplace(m.name, i);
    if (fresh) continue;
    warn(warn::kDuplicateModel, m.where, "the model name '" + m.name + "' is given twice",
         {Note{models_[at->second].where, "first given here"}});
  }
}

}  // namespace wdc::lint
