// The lines, the first pass's names, the errors and the summary of lint's watch of the walk.
#include "lint/lint_observer.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "base/chars.h"
#include "base/keywords.h"
#include "base/status.h"
#include "base/utf8.h"
#include "compile/symbol_tables.h"
#include "lint/warning_list.h"
#include "platform/code_page_850.h"
#include "walk/watch.h"

namespace wdc::lint {

std::string KindName(BlockKind kind) {
  if (kind >= BlockKind::kCommands && kind <= BlockKind::kModel) {
    return kTopLevelKeywords.words[static_cast<int>(kind)];
  }
  return "FONT";
}

const KeywordTable& KeywordsOf(BlockKind kind) {
  switch (kind) {
    case BlockKind::kTopLevel:
      return kTopLevelKeywords;
    case BlockKind::kCommands:
      return kCommandsKeywords;
    case BlockKind::kTypeface:
      return kTypefaceKeywords;
    case BlockKind::kTranslates:
      return kTranslatesKeywords;
    case BlockKind::kWidths:
      return kWidthsKeywords;
    case BlockKind::kModel:
      return kModelKeywords;
    default:
      return kFontKeywords;
  }
}

// Whether any byte of `bytes` has its high bit set, as the first byte of every character of
// UTF-8 beyond ASCII does. Most sources are ASCII throughout: this one look at the whole
// spares each line its own.
static bool MayHoldUtf8(std::string_view bytes) {
  constexpr size_t kChunk = 4096;
  size_t at = 0;
  for (; at + kChunk <= bytes.size(); at += kChunk) {
    uint64_t any = 0;
    for (size_t i = 0; i < kChunk; i += sizeof any) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + at + i, sizeof word);
      any |= word;
    }
    if ((any & 0x8080808080808080u) != 0) return true;
  }
  for (; at < bytes.size(); ++at) {
    if ((static_cast<unsigned char>(bytes[at]) & 0x80) != 0) return true;
  }
  return false;
}

LintObserver::LintObserver(std::string_view bytes, std::set<std::string> off)
    : bytes_(bytes), off_(std::move(off)) {
  if (MayHoldSuppressions(bytes)) quiet_ = std::make_unique<SuppressionReader>(&suppressions_);
  mayHoldUtf8_ = MayHoldUtf8(bytes);
}

void LintObserver::Run() {
  WatchCompilation(bytes_, *this, *this);
  Finish();
}

void LintObserver::Finish() {
  checkLastLine();
  finish();
}

void LintObserver::lineRead(int status) {
  line_ = static_cast<uint32_t>(reader_->lineNumber());
  partsValid_ = false;
  if (pass_ != 2) return;
  if (status == status::kEndOfSource) {
    if (unreadLine_ == 0) unreadLine_ = line_;
    return;
  }
  // Most lines lie between two markers, or after the last: only a marker's line is read.
  if (quiet_ != nullptr) {
    const SourceReader::Spans& s = reader_->spans();
    if (marker_ < s.lineEnd || s.lineStart < markerFrom_) quietLine();
  }
  if (status == status::kLineTooLong) lineTooLong();
  if (mayHoldUtf8_) codePage();
}

// Only a line that holds a marker can hold a suppression: the next marker is looked for in
// the whole source, once it lies behind the line.
void LintObserver::quietLine() {
  const SourceReader::Spans& s = reader_->spans();
  if (s.lineStart < markerFrom_ || marker_ < s.lineStart) {
    markerFrom_ = s.lineStart;
    marker_ = FindSuppressionMarker(bytes_, static_cast<size_t>(s.lineStart));
  }
  if (marker_ >= s.lineEnd) return;
  quiet_->line(
      line_,
      bytes_.substr(s.lineStart, s.lineEnd - s.lineStart).substr(0, SourceReader::kLineLength));
}

void LintObserver::decisionTaken(Decision decision, LineSpan span) {
  if (pass_ != 2) return;
  switch (decision) {
    case Decision::kCommentInWord:
      commentInWord(span);
      break;
    case Decision::kZeroEndsText:
      warn(warn::kZeroByte, here(span.begin, span.begin + 1u),
           "a zero byte ends the line here: the rest of it is not read");
      break;
    case Decision::kWidthZero:
      // A control character takes no room: its width of 0 is what the table means.
      if (widthCode_ < ' ' || widthCode_ == 127 || silenced(warn::kZeroWidth, line_)) break;
      warn(warn::kZeroWidth, here(span.begin, span.end),
           "a width of 0 reads as no width: the character takes no room, and a later pair may "
           "give it another width without a message");
      break;
    case Decision::kWidthScaleDefault:
      if (font_.scaleZeroAt.line != 0) {
        warn(warn::kWidthScale, font_.scaleZeroAt,
             "WIDTH_SCALE 0 in a typeface with width tables is read as 1", {}, {font_.scaleMend});
        font_.scaleZeroAt = Location{};
      }
      font_.tableSeen = true;
      break;
    default:
      break;  // warned where lint reads the statement, or deliberately silent
  }
}

// A "!" that cuts a word short: the word as written, and what the compiler keeps of it.
void LintObserver::commentInWord(LineSpan span) {
  const SourceReader::Spans& s = reader_->spans();
  std::string_view raw = bytes_.substr(s.lineStart, s.lineEnd - s.lineStart);
  size_t bang = span.begin;
  if (bang >= raw.size()) return;
  size_t begin = bang, end = bang;
  auto blank = [&](size_t i) { return isBlank(static_cast<unsigned char>(raw[i])); };
  while (begin > 0 && !blank(begin - 1)) --begin;
  while (end < raw.size() && !blank(end)) ++end;
  std::string_view word = raw.substr(begin, end - begin);
  warn(warn::kCommentInWord, here(static_cast<uint32_t>(bang), static_cast<uint32_t>(end)),
       "'" + std::string(word) + "' is read as '" + std::string(raw.substr(begin, bang - begin)) +
           "': a '!' inside a word starts a comment");
}

// Bytes of the text the compiler reads that are a character of UTF-8: an editor that saved
// the source as UTF-8 gave them, and the compiler reads each byte as code page 850.
void LintObserver::codePage() {
  std::string_view text(reader_->lineText());
  // Most lines are ASCII: eight bytes at a time are passed while none has its high bit set.
  size_t ascii = 0;
  for (uint64_t word; ascii + sizeof word <= text.size(); ascii += sizeof word) {
    std::memcpy(&word, text.data() + ascii, sizeof word);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  for (size_t i = ascii; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) < 0xC2) continue;
    Utf8Char c = DecodeUtf8(text, i);
    if (!c.valid || c.length < 2) continue;
    std::string asRead;
    for (size_t k = i; k < i + c.length; ++k) {
      AppendUtf8(CodePage850ToUnicode(static_cast<unsigned char>(text[k])), &asRead);
    }
    std::vector<Fix> fixes;
    int byte = UnicodeToCodePage850(c.code);
    if (byte >= 0) {
      fixes.push_back(lineFix(static_cast<uint32_t>(i), static_cast<uint32_t>(i + c.length),
                              std::string(1, static_cast<char>(byte))));
    }
    warn(warn::kCodePage, here(static_cast<uint32_t>(i), static_cast<uint32_t>(i + c.length)),
         "'" + std::string(text.substr(i, c.length)) +
             "' is written in UTF-8, but the source is read as code page 850: its " +
             std::to_string(c.length) + " bytes are '" + asRead + "' there",
         {}, std::move(fixes));
    i += c.length - 1;
  }
}

void LintObserver::undefinedFlags(uint16_t defined) {
  uint16_t value = 0;
  if (reader_->readHexArgument(&value) != status::kOk) return;
  uint16_t unknown = static_cast<uint16_t>(value & ~defined);
  if (unknown == 0) return;
  char bits[8];
  std::snprintf(bits, sizeof(bits), "0x%04X", unknown);
  warn(warn::kUndefinedFlag, argumentRange(),
       "FLAGS " + std::string(reader_->argument()) + " sets " +
           (std::has_single_bit(unknown) ? "the bit " : "the bits ") + bits +
           ", which the driver format does not define");
}

void LintObserver::zeroValue(const char* what) {
  uint16_t value = 1;
  if (reader_->readDecimalArgument(&value) != status::kOk || value != 0) return;
  warn(warn::kZeroValue, argumentRange(),
       std::string(reader_->keyword()) + " 0 gives " + what + ": no printer can use it");
}

void LintObserver::lineTooLong() {
  constexpr size_t kKept = SourceReader::kLineLength;
  const SourceReader::Spans& s = reader_->spans();
  std::string_view raw = bytes_.substr(s.lineStart, s.lineEnd - s.lineStart);
  // The line as the source holds it, when the reader's copy begins the same way: a comment
  // cut from the copy leaves nothing to compare with.
  if (raw.size() < kKept || raw.substr(0, kKept) != std::string_view(reader_->lineText(), kKept)) {
    raw = {};
  }
  std::vector<Note> notes;
  auto blank = [&](size_t i) { return isBlank(static_cast<unsigned char>(raw[i])); };
  if (raw.size() > kKept && !blank(kKept - 1) && !blank(kKept)) {
    size_t begin = kKept - 1, end = kKept;
    while (begin > 0 && !blank(begin - 1)) --begin;
    while (end < raw.size() && !blank(end)) ++end;
    std::string word(raw.substr(begin, end - begin));
    notes.push_back(Note{here(static_cast<uint32_t>(begin), static_cast<uint32_t>(end)),
                         "'" + word + "' is cut to '" + word.substr(0, kKept - begin) + "'"});
  }
  warn(warn::kLineTooLong,
       Location{line_, static_cast<uint32_t>(kKept + 1),
                static_cast<uint32_t>(std::max(raw.size(), kKept + 1) + 1)},
       "the line is longer than 256 characters: the rest of it is not read", std::move(notes));
}

// The reader delivers a last line only when a line end, or a Ctrl-Z after its text, ends it.
void LintObserver::checkLastLine() {
  size_t end = bytes_.find_last_of("\r\n");
  std::string_view tail = bytes_.substr(end == std::string_view::npos ? 0 : end + 1);
  if (tail.empty() || tail.find('\x1A') != std::string_view::npos) return;
  // The reader does not deliver it, but its suppression comment stands on it.
  if (quiet_ != nullptr) quiet_->line(unreadLine_, tail.substr(0, SourceReader::kLineLength));
  size_t first = 0;
  while (first < tail.size() && isBlank(static_cast<unsigned char>(tail[first]))) ++first;
  if (first == tail.size() || tail[first] == '!' || tail[first] == 0) return;
  size_t last = tail.size();
  while (isBlank(static_cast<unsigned char>(tail[last - 1]))) --last;
  // The mend ends the line as the source ends its other lines.
  std::string lineEnd = "\r\n";
  if (end != std::string_view::npos) {
    size_t firstEnd = bytes_.find_first_of("\r\n");
    lineEnd = bytes_.substr(firstEnd, bytes_.substr(firstEnd, 2) == "\r\n" ? 2 : 1);
  }
  warn(warn::kMissingLineEnd,
       Location{unreadLine_, static_cast<uint32_t>(first + 1), static_cast<uint32_t>(last + 1)},
       "the last line has no line end, so it is not read: '" +
           std::string(tail.substr(first, std::min<size_t>(last - first, 40))) +
           (last - first > 40 ? "...'" : "'"),
       {}, {Fix{bytes_.size(), bytes_.size(), std::move(lineEnd)}});
}

const StatementParts& LintObserver::parts() {
  if (!partsValid_) {
    parts_ = PartsOf(*reader_);
    partsValid_ = true;
  }
  return parts_;
}

Location LintObserver::here(uint32_t begin, uint32_t end) const {
  return Location{line_, begin + 1, end + 1};
}

Location LintObserver::keywordRange() {
  const StatementParts& p = parts();
  if (!p.hasKeyword()) return Location{line_, 0, 0};
  return here(p.keywordBegin, p.keywordEnd);
}

Location LintObserver::argumentRange() {
  const StatementParts& p = parts();
  if (p.argumentEnd == p.argumentBegin && !p.quoted) return keywordRange();
  return here(p.argumentBegin, p.argumentEnd);
}

void LintObserver::warn(const char* name, Location where, std::string text, std::vector<Note> notes,
                        std::vector<Fix> fixes) {
  if (silenced(name, where.line)) return;
  warnings_.push_back(Finding{Severity::kWarning, where, std::move(text), name, std::move(notes),
                              std::move(fixes)});
}

bool LintObserver::silenced(const char* name, uint32_t line) {
  if (name != lastName_ || suppressions_.file.size() != lastFileNames_) {
    lastName_ = name;
    lastFileNames_ = suppressions_.file.size();
    lastOff_ = (!off_.empty() && off_.count(name) != 0) ||
               (quiet_ != nullptr && suppressions_.silencesEverywhere(name));
  }
  return lastOff_ || (quiet_ != nullptr && suppressions_.silencesOn(name, line));
}

Fix LintObserver::lineFix(uint32_t begin, uint32_t end, std::string text) const {
  uint64_t line = reader_->spans().lineStart;
  return Fix{line + begin, line + end, std::move(text)};
}

void LintObserver::receive(const Diagnostic& d) {
  Finding f;
  f.where.line = static_cast<uint32_t>(d.line);
  if (!d.span.empty()) {
    f.where.column = d.span.begin + 1u;
    f.where.endColumn = d.span.end + 1u;
  }
  if (d.formatted) {
    FillFormat(d.message.text, d.args,
               [&](const char* bytes, size_t count) { f.text.append(bytes, count); });
  } else {
    f.text = d.message.text;
  }
  if (d.message.id == msg::MessageId::kMissingBlockEnd && firstOpen_ != BlockKind::kTopLevel) {
    f.notes.push_back(Note{firstOpenWhere_, "the " + KindName(firstOpen_) + " block opens here"});
  }
  if (d.message.id == msg::MessageId::kIllegal && notePending_) {
    f.notes.push_back(std::move(pendingNote_));
    suggestName(f, pendingName_, pendingKind_);
  }
  if (d.message.id == msg::MessageId::kIllegalCommand) suggestKeyword(f);
  if (d.message.id == msg::MessageId::kMissingDelimiter) noteCutPairs(f);
  notePending_ = false;
  unknownIn_ = BlockKind::kTopLevel;
  errors_.push_back(std::move(f));
}

std::string LintObserver::Nearest(const std::string& word, const std::vector<std::string>& words) {
  // Edits, with a swap of two neighbours as one, that still leave the word recognisable.
  size_t allowed = word.size() <= 4 ? 1 : word.size() <= 10 ? 2 : 3;
  auto distance = [](const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      for (size_t j = 1; j <= b.size(); ++j) {
        size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
        d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
        if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
          d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
      }
    }
    return d[a.size()][b.size()];
  };
  std::string best;
  size_t bestDistance = allowed + 1;
  for (const std::string& candidate : words) {
    if (candidate.empty() || candidate == word) continue;
    size_t length = candidate.size() > word.size() ? candidate.size() - word.size()
                                                   : word.size() - candidate.size();
    if (length > allowed) continue;
    size_t d = distance(word, candidate);
    if (d < bestDistance) best = candidate, bestDistance = d;
  }
  return best;
}

// A keyword the block does not know, close to one it knows.
void LintObserver::suggestKeyword(Finding& f) {
  const KeywordTable& table = KeywordsOf(unknownIn_);
  std::vector<std::string> words;
  for (int i = 1; table.words[i][0] != 0; ++i) words.push_back(table.words[i]);
  std::string keyword = reader_->keyword();
  std::string nearest = Nearest(keyword, words);
  if (!nearest.empty()) f.notes.push_back(Note{f.where, "did you mean " + nearest + "?"});
}

// A name that names no block, close to the name of a block of the kind wanted.
void LintObserver::suggestName(Finding& f, const std::string& name, BlockKind wanted) {
  std::vector<std::string> names;
  for (const Symbol& s : symbols_) {
    if (s.kind == wanted) names.push_back(s.name);
  }
  std::string nearest = Nearest(name, names);
  if (!nearest.empty()) {
    f.notes.push_back(Note{f.notes.back().where, "did you mean '" + nearest + "'?"});
  }
}

// A pair that a comment cut short: the block ends there, and the lines after it are read
// outside it.
void LintObserver::noteCutPairs(Finding& f) {
  const SourceReader::Spans& s = reader_->spans();
  std::string_view raw = bytes_.substr(s.lineStart, s.lineEnd - s.lineStart);
  size_t end = s.itemEnd;  // the item without a colon runs to the end of the text
  if (end >= raw.size() || raw[end] != '!') return;
  f.notes.push_back(Note{here(static_cast<uint32_t>(end), static_cast<uint32_t>(end + 1)),
                         "the comment that starts here ends the line: the pair before it has "
                         "no colon, so the block ends, and the lines after it are read outside "
                         "it"});
}

// The first pass: which names define blocks, and the models' names.
void LintObserver::symbolDefined(BlockKind kind, const char* name, bool entered) {
  if (!entered) return;
  symbolIndex_.emplace(name, symbols_.size());
  symbols_.push_back(Symbol{name, kind, argumentRange()});
}

void LintObserver::modelNamed(const char* name) {
  models_.push_back(ModelName{name, argumentRange()});
}

void LintObserver::blockLookedUp(BlockKind wanted, const char* keyword, size_t from, size_t to,
                                 int32_t record) {
  std::string name(reader_->argument() + from, to - from);
  Location where = argumentRange();
  if (wanted == BlockKind::kTypeface) {
    // A piece of a model's TYPEFACE list.
    const char* line = reader_->lineText();
    where = here(ArgumentOffset(line, parts(), from), ArgumentOffset(line, parts(), to));
    if (name.empty()) where.endColumn = where.column;
    if (!name.empty() && std::find(listed_.begin(), listed_.end(), name) != listed_.end()) {
      // The mend drops the piece and the comma before it: an earlier piece is always there.
      uint32_t comma = ArgumentOffset(line, parts(), from - 1);
      warn(warn::kDuplicateTypeface, where,
           "'" + name + "' is already in the list: the model lists the typeface twice", {},
           {lineFix(comma, ArgumentOffset(line, parts(), to), "")});
    }
    listed_.push_back(name);
  }
  if (record == status::kNotFound) {
    notePending_ = true;
    pendingNote_ = Note{where, "'" + name + "' names no block"};
    pendingName_ = name;
    pendingKind_ = wanted;
  }
  references_.push_back(Reference{std::move(name), wanted, keyword, where});
}

void LintObserver::finish() {
  std::unordered_map<std::string, bool> faulted;  // one warning for a name on a line
  for (const Reference& ref : references_) {
    auto found = symbolIndex_.find(ref.name);
    if (found == symbolIndex_.end()) continue;  // the compiler's error has its note
    Symbol& s = symbols_[found->second];
    s.used = true;
    if (s.kind != ref.kind && !faulted[std::to_string(ref.where.line) + ":" + ref.name]) {
      faulted[std::to_string(ref.where.line) + ":" + ref.name] = true;
      warn(warn::kWrongBlockKind, ref.where,
           "'" + ref.name + "' is a " + KindName(s.kind) + " block, but " + ref.keyword +
               " needs a " + KindName(ref.kind) + " block",
           {Note{s.where, "'" + ref.name + "' is defined here"}});
    }
  }

  // A table that a typeface uses, and that gives the space no width.
  for (const Reference& ref : references_) {
    if (ref.kind != BlockKind::kWidths || noSpaceWidth_.erase(ref.name) == 0) continue;
    auto found = symbolIndex_.find(ref.name);
    if (found == symbolIndex_.end()) continue;
    warn(warn::kSpaceWidth, symbols_[found->second].where,
         "the table '" + ref.name +
             "' gives the space (byte 32) no width: words set with it run together",
         {Note{ref.where, "used here"}});
  }

  for (const Symbol& s : symbols_) {
    if (s.used) continue;
    // A block can only be used by a block of the kind above it: a fragment of a driver
    // without any such block is not faulted.
    BlockKind user = s.kind == BlockKind::kTypeface ? BlockKind::kModel : BlockKind::kTypeface;
    if (blocks_[static_cast<int>(user)] == 0) continue;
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
    auto [at, fresh] = firstModel.emplace(m.name, i);
    if (fresh) continue;
    warn(warn::kDuplicateModel, m.where, "the model name '" + m.name + "' is given twice",
         {Note{models_[at->second].where, "first given here"}});
  }
}

}  // namespace wdc::lint
