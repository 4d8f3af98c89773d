// Decompiling: one block for each record, in record order, with names for the blocks that
// other blocks refer to, and every string spelled so that it comes back byte for byte.
#include "reader/decompile.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "base/chars.h"
#include "base/keywords.h"
#include "output/record_format.h"
#include "reader/listing.h"
#include "reader/spelling.h"

namespace wdc::reader {
namespace {

using namespace format;

constexpr size_t kBodyIndent = 2;
constexpr size_t kFontIndent = 4;
constexpr size_t kMaxSymbolName = 32;
constexpr int kFirstFontCommand = kStandardCommandSlots;

std::string N(uint32_t v) { return std::to_string(v); }

std::string Hex(uint16_t v) {
  char text[8];
  std::snprintf(text, sizeof(text), "%X", v);
  return text;
}

// Upper-case letters, digits and single underscores from a typeface name.
std::string NamePart(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    unsigned char f = foldByte(c);
    bool keep = (f >= 'A' && f <= 'Z') || (f >= '0' && f <= '9');
    if (keep) {
      out += static_cast<char>(f);
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

class Decompiler {
 public:
  Decompiler(const Driver& d, const std::string& fileName, const DecompileOptions& options)
      : d_(d), fileName_(fileName), options_(options) {}

  DecompileResult run() {
    DecompileResult result;
    if (checkInput()) {
      chooseNames();
      emitAll();
    }
    result.reasons = reasons_;
    result.ok = reasons_.empty();
    if (result.ok) result.source = out_;
    return result;
  }

 private:
  void fail(const Record* r, const std::string& why) {
    reasons_.push_back(r == nullptr ? why : "record " + N(r->number) + ": " + why);
  }

  // What a source cannot say ends the work here; everything else is settled while writing.
  bool checkInput() {
    for (const Problem& p : d_.problems) {
      if (p.record == 0) fail(nullptr, "offset " + N(p.offset) + ": " + p.text);
    }
    if (d_.records.empty()) fail(nullptr, "the file holds no records");
    if (!reasons_.empty()) return false;
    for (const Record& r : d_.records) {
      if (!r.readable || r.kind == Kind::kUnknown)
        fail(&r, "does not decode as any kind of record");
      if (r.length > kRecordBufferSize) fail(&r, "longer than any record a block gives");
    }
    if (d_.records.size() > kMaxRecords) fail(nullptr, "more records than a source may have");
    if (!reasons_.empty()) return false;
    const HeaderBody& h = d_.records[0].header;
    if (h.magic != std::string(kMagic, kMagicSize)) fail(&d_.records[0], "the magic is not WDR05");
    if (!d_.records[0].fault.empty()) fail(&d_.records[0], d_.records[0].fault);
    return reasons_.empty();
  }

  // Readable names first; when a model's typeface list would not fit its line, names of one
  // character, and none at all for the block that spares the most.
  void chooseNames() {
    for (const Record& r : d_.records) {
      std::string name;
      if (r.kind == Kind::kTypeface) {
        name = "T" + N(r.number);
        std::string part = NamePart(r.typeface.name);
        if (!part.empty()) name = (name + "_" + part).substr(0, kMaxSymbolName);
        while (name.back() == '_') name.pop_back();
      } else if (r.kind == Kind::kWidths) {
        name = "W" + N(r.number);
      } else if (r.kind == Kind::kTranslates) {
        name = "X" + N(r.number);
      } else {
        continue;
      }
      names_[r.number] = name;
    }
    if (listsFit()) return;

    std::string alphabet;
    for (int c = 'A'; c <= 'Z'; ++c) alphabet += static_cast<char>(c);
    // No digits: a WIDTH argument that starts with one is read as a number.
    alphabet += "#$%&'()*+-./:;<=>?@[\\]^_`{|}~";
    for (int c = 0x80; c < 0xFF; ++c) {
      if (!isBlank(static_cast<unsigned char>(c)) && foldByte(static_cast<unsigned char>(c)) == c) {
        alphabet += static_cast<char>(c);
      }
    }
    std::vector<int> named;
    for (auto& [number, name] : names_) named.push_back(number);
    std::vector<int> candidates{0};
    candidates.insert(candidates.end(), named.begin(), named.end());
    for (int empty : candidates) {
      size_t next = 0;
      for (int number : named) {
        names_[number] = number == empty ? "" : std::string(1, alphabet[next++ % alphabet.size()]);
      }
      if (listsFit()) return;
    }
  }

  std::string typefaceList(const ModelBody& m) {
    std::string list;
    for (size_t i = 0; i < m.typefaces.size(); ++i) {
      if (i > 0) list += ',';
      auto it = names_.find(m.typefaces[i]);
      if (it != names_.end()) list += it->second;
    }
    return list;
  }

  bool listsFit() {
    for (const Record& r : d_.records) {
      if (r.kind != Kind::kModel) continue;
      if (!StatementLine(kBodyIndent, "TYPEFACE", Spelling{typefaceList(r.model), false})) {
        return false;
      }
    }
    return true;
  }

  // A reference by name to a block that the symbol table holds.
  std::optional<std::string> nameOf(uint16_t number) const {
    auto it = names_.find(number);
    if (it == names_.end()) return std::nullopt;
    return it->second;
  }

  void line(const std::string& text) { out_ += text + "\r\n"; }

  void statement(const Record& r, size_t indent, const std::string& keyword,
                 const Spelling& argument) {
    auto text = StatementLine(indent, keyword, argument);
    if (!text) {
      fail(&r, keyword + " line does not fit in " + N(kMaxLine) + " characters");
      return;
    }
    line(*text);
  }
  void statement(const Record& r, size_t indent, const std::string& keyword) {
    statement(r, indent, keyword, Spelling{});
  }
  // Commands are written with escaped control bytes when asked and the line still fits.
  void command(const Record& r, size_t indent, const std::string& keyword,
               const std::string& bytes) {
    if (options_.escapeControlBytes) {
      Spelling readable = SpellEscaped(bytes, ControlBytes::kEscaped);
      if (StatementLine(indent, keyword, readable)) {
        statement(r, indent, keyword, readable);
        return;
      }
    }
    statement(r, indent, keyword, SpellEscaped(bytes));
  }
  void number(const Record& r, size_t indent, const std::string& keyword, uint32_t value) {
    statement(r, indent, keyword, Spelling{N(value), false});
  }
  void name(const Record& r, size_t indent, const std::string& keyword, const std::string& bytes) {
    auto spelled = SpellName(bytes);
    if (!spelled) {
      fail(&r, keyword + " " + EscapeBytes(bytes) + " holds a byte no source line can");
      return;
    }
    statement(r, indent, keyword, *spelled);
  }
  void reference(const Record& r, size_t indent, const std::string& keyword, uint16_t number) {
    auto n = nameOf(number);
    if (!n) {
      fail(&r, keyword + " names record " + N(number) +
                   ", which is no TYPEFACE, WIDTHS or TRANSLATES block");
      return;
    }
    statement(r, indent, keyword, n->empty() ? Spelling{"\"\"", true} : *SpellName(*n));
  }

  void emitAll() {
    const HeaderBody& h = d_.records[0].header;
    line("! Driver source of " + fileName_ + ", decompiled: " + N(d_.records.size()) + " records.");
    countFontCommands();
    checkModelEntries();
    if (commandsRecord_ == nullptr && h.flags != 0) {
      fail(&d_.records[0],
           "global flags " + Hex(h.flags) + " but no commands record to carry them");
    }
    if (commandsRecord_ == nullptr && fontCount_ > 0) {
      line("! The driver has no commands record, so the bytes of its font commands are lost;");
      line("! the COMMAND lines below hold placeholders that select the same command numbers.");
    }
    bool firstCommands = true;
    for (const Record& r : d_.records) {
      if (r.number == 1) continue;
      line("");
      switch (r.kind) {
        case Kind::kCommands:
          emitCommands(r, firstCommands);
          firstCommands = false;
          break;
        case Kind::kModel:
          emitModel(r);
          break;
        case Kind::kTypeface:
          emitTypeface(r);
          break;
        case Kind::kWidths:
          emitWidths(r);
          break;
        case Kind::kTranslates:
          emitTranslates(r);
          break;
        default:
          break;
      }
    }
  }

  // Font commands are numbered in the order of their COMMAND lines, one for each font entry.
  void countFontCommands() {
    for (const Record& r : d_.records) {
      if (r.kind == Kind::kCommands && commandsRecord_ == nullptr) commandsRecord_ = &r;
      if (r.kind != Kind::kTypeface) continue;
      for (size_t i = 0; i < r.typeface.fonts.size(); ++i) {
        uint16_t command = r.typeface.fonts[i].word[kFontCommand];
        if (command != kFirstFontCommand + fontCount_) {
          fail(&r, "font " + N(i + 1) + " selects command " + N(command) + ", where a source's " +
                       "COMMAND lines give " + N(kFirstFontCommand + fontCount_));
        }
        ++fontCount_;
      }
    }
    for (const Record& r : d_.records) {
      if (r.kind != Kind::kCommands) continue;
      if (static_cast<int>(r.commands.count) != kFirstFontCommand + fontCount_) {
        fail(&r, "holds " + N(r.commands.count) + " commands, where the font entries give " +
                     N(kFirstFontCommand + fontCount_));
      } else if (!std::equal(r.commands.commands.begin() + kFirstFontCommand,
                             r.commands.commands.end(),
                             commandsRecord_->commands.commands.begin() + kFirstFontCommand)) {
        fail(&r, "its font commands differ from those of record " + N(commandsRecord_->number));
      }
    }
    checkFontCommandsDistinct();
  }

  // A source enters each font command text once: a second COMMAND line with the same bytes
  // is an error, so no source gives two font command slots with equal bytes.
  void checkFontCommandsDistinct() {
    if (commandsRecord_ == nullptr) return;
    const auto& commands = commandsRecord_->commands.commands;
    if (commands.size() < static_cast<size_t>(kFirstFontCommand)) return;
    std::map<std::string, uint32_t> first;
    for (uint32_t slot = kFirstFontCommand; slot < commands.size(); ++slot) {
      auto [at, fresh] = first.emplace(commands[slot], slot);
      if (!fresh) {
        fail(commandsRecord_,
             "font commands " + N(at->second) + " and " + N(slot) + " have the same bytes");
      }
    }
  }

  // NAME lines enter the header in source order, so the entries of one model stand together.
  void checkModelEntries() {
    const Record& header = d_.records[0];
    uint16_t last = 0;
    for (const ModelEntry& e : header.header.models) {
      if (d_.kindOf(e.record) != Kind::kModel) {
        fail(&header, "model " + EscapeBytes(e.name) + " names record " + N(e.record) +
                          ", which is no model record");
      } else if (e.record < last) {
        fail(&header, "model " + EscapeBytes(e.name) + " stands after a model of a later record");
      }
      if (!e.padded) fail(&header, "model " + EscapeBytes(e.name) + " has bytes after its name");
      last = std::max(last, e.record);
      if (e.name.size() > kModelNameSize) fail(&header, "model name too long");
    }
  }

  void emitCommands(const Record& r, bool carriesFlags) {
    line("COMMANDS");
    uint16_t flags = d_.records[0].header.flags;
    if (carriesFlags) {
      if (flags & kGlobalUseDyl) statement(r, kBodyIndent, "USE_DYL");
      if (flags & kGlobalHpPclCompatible) statement(r, kBodyIndent, "HP_PCL_COMPATIBLE");
      uint16_t rest = flags & ~(kGlobalUseDyl | kGlobalHpPclCompatible);
      if (rest != 0) statement(r, kBodyIndent, "FLAGS", Spelling{Hex(rest), false});
    }
    const auto& commands = r.commands.commands;
    for (int slot = 0; slot < kStandardCommandSlots; ++slot) {
      if (commands[slot].empty()) continue;
      if (slot == kStandardCommandSlots - 1) {
        fail(&r, "standard command slot 21 has no keyword");
        continue;
      }
      command(r, kBodyIndent, kCommandsKeywords.words[slot + 5], commands[slot]);
    }
    if (fontCount_ > 0) {
      std::string numbers = fontCount_ == 1 ? "command " + N(kFirstFontCommand) + " comes"
                                            : "commands " + N(kFirstFontCommand) + " to " +
                                                  N(kFirstFontCommand + fontCount_ - 1) + " come";
      line("  ! Font " + numbers + " from the COMMAND lines of the typefaces.");
    }
    line("END_COMMANDS");
  }

  void emitModel(const Record& r) {
    const ModelBody& m = r.model;
    line("MODEL");
    bool named = false;
    for (const ModelEntry& e : d_.records[0].header.models) {
      if (e.record != r.number) continue;
      name(r, kBodyIndent, "NAME", e.name);
      named = true;
    }
    if (!named) fail(&r, "no model entry of the header names this model record");
    number(r, kBodyIndent, "MIN_X", m.minX);
    number(r, kBodyIndent, "MIN_Y", m.minY);
    if (m.skipX != 0) number(r, kBodyIndent, "SKIP_X", m.skipX);
    if (m.skipY != 0) number(r, kBodyIndent, "SKIP_Y", m.skipY);
    if (m.flags & kModelLandscapeAvailable) statement(r, kBodyIndent, "LANDSCAPE_AVAILABLE");
    if (m.flags & kModelMinXIsDotsPerInch) statement(r, kBodyIndent, "MIN_X_IS_DOTS_PER_INCH");
    uint16_t rest = m.flags & ~(kModelLandscapeAvailable | kModelMinXIsDotsPerInch);
    if (rest != 0) statement(r, kBodyIndent, "FLAGS", Spelling{Hex(rest), false});
    if (m.typefaces.empty()) fail(&r, "a model record holds at least one typeface");
    for (uint16_t t : m.typefaces) {
      if (!nameOf(t)) {
        fail(&r, "typeface list names record " + N(t) +
                     ", which is no TYPEFACE, WIDTHS or TRANSLATES block");
      }
    }
    statement(r, kBodyIndent, "TYPEFACE", Spelling{typefaceList(m), false});
    line("END_MODEL");
  }

  void emitTypeface(const Record& r) {
    const TypefaceBody& t = r.typeface;
    statement(r, 0, "TYPEFACE",
              names_[r.number].empty() ? Spelling{"\"\"", true} : *SpellName(names_[r.number]));
    name(r, kBodyIndent, "NAME", t.name);
    if (t.name.size() > kTypefaceNameSize) fail(&r, "typeface name too long");
    if (t.typefaceClass >= 64) {
      fail(&r, "typeface class " + N(t.typefaceClass) + " has no TYPE name");
    } else {
      statement(r, kBodyIndent, "TYPE", Spelling{TypefaceClassName(t.typefaceClass), false});
    }
    if (t.flags & kTypefaceSerif) statement(r, kBodyIndent, "SERIF");
    if (t.flags & kTypefaceMultipleWidthTables) statement(r, kBodyIndent, "MULTIPLE_WIDTH_TABLES");
    uint16_t rest = t.flags & ~(kTypefaceProportional | kTypefaceScaled | kTypefaceSerif |
                                kTypefaceMultipleWidthTables);
    if (rest != 0) statement(r, kBodyIndent, "FLAGS", Spelling{Hex(rest), false});
    if (t.translate != 0) reference(r, kBodyIndent, "TRANSLATE", t.translate);
    if (t.fonts.empty()) fail(&r, "a typeface record holds at least one font entry");

    // A FONT line reads widths as table names once PROPORTIONAL is set, so the entries with
    // numeric widths come first; SCALED waits with it, since it refuses numeric widths.
    // Every FONT block is a run of its own, which SCALED typefaces require.
    bool proportionalWritten = false;
    uint32_t sizes = 0;
    for (size_t i = 0; i < t.fonts.size(); ++i) {
      const FontEntry& f = t.fonts[i];
      if (f.mixed) fail(&r, "font " + N(i + 1) + " mixes numeric widths and record numbers");
      if (f.tables && !proportionalWritten) {
        if (!(t.flags & kTypefaceProportional)) {
          fail(&r,
               "font " + N(i + 1) + " names width tables in a typeface that is not PROPORTIONAL");
        }
        writeLateFlags(r, &proportionalWritten);
      } else if (!f.tables && proportionalWritten) {
        fail(&r, "font " + N(i + 1) + " has numeric widths after a font with width tables");
      }
      emitFont(r, f, i);
      sizes += FontSizeCount(f);
    }
    if (!proportionalWritten) writeLateFlags(r, &proportionalWritten);
    if (static_cast<uint16_t>(sizes) != t.sizeCount) {
      fail(&r, "size count " + N(t.sizeCount) + " is not the sum of its font entries' sizes");
    }
    line("END_TYPEFACE");
  }

  void writeLateFlags(const Record& r, bool* written) {
    if (r.typeface.flags & kTypefaceProportional) statement(r, kBodyIndent, "PROPORTIONAL");
    if (r.typeface.flags & kTypefaceScaled) statement(r, kBodyIndent, "SCALED");
    *written = true;
  }

  void emitFont(const Record& r, const FontEntry& f, size_t index) {
    statement(r, kBodyIndent, "FONT");
    number(r, kFontIndent, "HEIGHT", f.word[kFontHeight]);
    if (f.word[kFontHeightMax] != 0) number(r, kFontIndent, "HEIGHT_MAX", f.word[kFontHeightMax]);
    if (f.word[kFontHeightDelta] != 0) {
      number(r, kFontIndent, "HEIGHT_DELTA", f.word[kFontHeightDelta]);
    }
    uint16_t scale = f.word[kFontWidthScale];
    // Storing a width table turns a WIDTH_SCALE of 0 into 1; a 0 that stays is given after.
    if (scale != 0 && !(f.tables && scale == 1)) number(r, kFontIndent, "WIDTH_SCALE", scale);
    static const std::pair<FontField, const char*> kWidths[] = {
        {kFontWidth, "WIDTH"},
        {kFontWidthItalic, "WIDTH_ITALIC"},
        {kFontWidthBold, "WIDTH_BOLD"},
        {kFontWidthBoldItalic, "WIDTH_BOLD_ITALIC"}};
    uint16_t width = f.word[kFontWidth];
    for (const auto& [field, keyword] : kWidths) {
      uint16_t word = f.word[field];
      if (field != kFontWidth && word == width) continue;  // filled in from WIDTH
      if (field != kFontWidth && word == 0) {
        fail(&r, "font " + N(index + 1) + ": " + keyword + " is 0, which WIDTH would replace");
        continue;
      }
      if (f.tables) {
        reference(r, kFontIndent, keyword, word);
      } else {
        number(r, kFontIndent, keyword, word >> 8);
      }
    }
    if (f.tables && scale == 0) number(r, kFontIndent, "WIDTH_SCALE", 0);
    uint16_t command = f.word[kFontCommand];
    const auto* commands =
        commandsRecord_ == nullptr ? nullptr : &commandsRecord_->commands.commands;
    if (commands != nullptr && command < commands->size()) {
      this->command(r, kFontIndent, "COMMAND", (*commands)[command]);
    } else {
      statement(r, kFontIndent, "COMMAND", Spelling{"UNKNOWN_" + N(command), false});
    }
    statement(r, kBodyIndent, "END_FONT");
  }

  void emitWidths(const Record& r) {
    const auto& w = r.widths.widths;
    if (w[7] != w[45] || w[14] != w[45] || w[9] != w[32] || w[15] != w[32]) {
      fail(&r, "the widths of 7, 14, 9 and 15 do not agree with those of 45 and 32");
    }
    statement(r, 0, "WIDTHS", *SpellName(names_[r.number]));
    std::string pairs;
    for (size_t i = 0; i < w.size(); ++i) {
      if (w[i] == 0) continue;
      std::string pair = N(i) + ":" + N(w[i]);
      if (!pairs.empty() && kBodyIndent + pairs.size() + 1 + pair.size() > 78) {
        line(std::string(kBodyIndent, ' ') + pairs);
        pairs.clear();
      }
      pairs += (pairs.empty() ? "" : " ") + pair;
    }
    if (!pairs.empty()) line(std::string(kBodyIndent, ' ') + pairs);
    line("END_WIDTHS");
  }

  void emitTranslates(const Record& r) {
    auto spelled = SpellName(names_[r.number]);
    statement(r, 0, "TRANSLATES", names_[r.number].empty() ? Spelling{"\"\"", true} : *spelled);
    std::string pairs;
    auto flush = [&] {
      if (!pairs.empty()) line(std::string(kBodyIndent, ' ') + pairs);
      pairs.clear();
    };
    for (const TranslateEntry& e : r.translates.entries) {
      std::string pair = N(e.code) + ":";
      if (e.output.size() == 1) {
        pair += N(static_cast<uint8_t>(e.output[0]));
      } else {
        std::string text = SpellTranslation(e.output);
        if (options_.escapeControlBytes) {
          std::string readable = SpellTranslation(e.output, ControlBytes::kEscaped);
          if (kBodyIndent + pair.size() + readable.size() + 2 <= kMaxLine) text = readable;
        }
        pair += "\"" + text + "\"";
      }
      if (!pairs.empty() && kBodyIndent + pairs.size() + 1 + pair.size() > 78) flush();
      if (pairs.empty() && kBodyIndent + pair.size() > kMaxLine) {
        // A string that fills a line alone: no indent, and its closing quote is optional.
        if (pair.size() > kMaxLine) pair.pop_back();
        if (pair.size() > kMaxLine) {
          fail(&r, "translation of code " + N(e.code) + " does not fit in a line");
          continue;
        }
        line(pair);
        continue;
      }
      pairs += (pairs.empty() ? "" : " ") + pair;
    }
    flush();
    line("END_TRANSLATES");
  }

  const Driver& d_;
  std::string fileName_;
  DecompileOptions options_;
  std::map<int, std::string> names_;
  std::vector<std::string> reasons_;
  std::string out_;
  const Record* commandsRecord_ = nullptr;
  int fontCount_ = 0;
};

}  // namespace

DecompileResult Decompile(const Driver& driver, const std::string& fileName,
                          const DecompileOptions& options) {
  return Decompiler(driver, fileName, options).run();
}

}  // namespace wdc::reader
