// Decompiling: one block for each record, in record order, with names for the blocks that
// other blocks refer to, and every string spelled so that it comes back byte for byte.
#include "reader/decompile.h"

#include <optional>

#include "output/format_names.h"
#include "output/format_rules.h"
#include "output/record_format.h"
#include "reader/block_names.h"
#include "reader/decompile_checks.h"
#include "reader/source_lines.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

using namespace format;

class Decompiler {
 public:
  // Keeps a reference to the driver and not a copy, so the driver must outlive this object.
  Decompiler(const Driver& d, const std::string& fileName, const DecompileOptions& options)
      : d_(d), fileName_(fileName), out_(options.controls) {}

  DecompileResult run() {
    DecompileResult result;
    // emitAll() reads records[0] without a test, so it may run only after this check has refused
    // an empty record list.
    if (CheckDecompilable(d_, out_)) {
      names_ = ChooseBlockNames(d_);
      emitAll();
    }
    // On failure out_ may already hold many lines; they stay behind, and the caller gets an empty
    // source with the reasons.
    result.reasons = out_.reasons();
    result.ok = !out_.failed();
    if (result.ok) result.source = out_.text();
    return result;
  }

 private:
  // Uses find and not operator[], so that asking for an unknown number leaves the map as it was.
  std::optional<std::string> nameOf(uint16_t number) const {
    auto it = names_.find(number);
    if (it == names_.end()) return std::nullopt;
    return it->second;
  }

  // A reference by name to a block that the symbol table holds.
  void reference(const Record& r, size_t indent, const std::string& keyword, uint16_t number) {
    // An unknown number writes no line at all, only a failure, and the caller goes on with the
    // rest of its block.
    std::optional<std::string> n = nameOf(number);
    if (!n) {
      out_.fail(&r, keyword + " names record " + Decimal(number) +
                        ", which is no TYPEFACE, WIDTHS or TRANSLATES block");
      return;
    }
    out_.symbol(r, indent, keyword, *n);
  }

  void emitAll() {
    const Record& header = d_.records[0];
    // The count includes the header, which gets no block: a driver of 5 records is announced as 5
    // but has at most 4 blocks.
    out_.line("! Driver source of " + fileName_ + ", decompiled: " + Decimal(d_.records.size()) +
              " records.");
    // Must come before the loop below: emitCommands() needs the font count and the first commands
    // record, and emitFont() looks up its command bytes there.
    fonts_ = CheckFontCommands(d_, out_);
    CheckModelEntries(d_, out_);
    // Global flags are written only inside the first COMMANDS block, so without one, set flags
    // would silently vanish from the source.
    if (fonts_.commandsRecord == nullptr && header.header.flags != 0) {
      out_.fail(&header, "global flags " + Hex(header.header.flags) +
                             " but no commands record to carry them");
    }
    if (fonts_.commandsRecord == nullptr && fonts_.count > 0) {
      out_.line("! The driver has no commands record, so the bytes of its font commands are lost;");
      out_.line(
          "! the COMMAND lines below hold placeholders that select the same command numbers.");
    }
    for (const Record& r : d_.records) {
      // The header's contents are spread over other blocks: its flags go into COMMANDS and its
      // model names into the MODEL blocks.
      if (r.kind == Kind::kHeader) continue;
      out_.line("");
      switch (r.kind) {
        case Kind::kCommands:
          // Comparing addresses works because r refers to the element in d_.records itself;
          // iterating by value would make this false for every record.
          emitCommands(r, &r == fonts_.commandsRecord);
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

  // The global flags go into the first COMMANDS block; the compiler ORs those of all.
  void emitGlobalFlags(const Record& r) {
    uint16_t flags = d_.records[0].header.flags;
    if (flags & kGlobalUseDyl) out_.statement(r, kBodyIndent, "USE_DYL");
    if (flags & kGlobalHpPclCompatible) out_.statement(r, kBodyIndent, "HP_PCL_COMPATIBLE");
    // The two bits with keywords are masked out and the others go together into one FLAGS line, so
    // no set bit is dropped.
    uint16_t rest = static_cast<uint16_t>(flags & ~(kGlobalUseDyl | kGlobalHpPclCompatible));
    if (rest != 0) out_.statement(r, kBodyIndent, "FLAGS", Spelling{Hex(rest), false});
  }

  void emitCommands(const Record& r, bool carriesFlags) {
    out_.line("COMMANDS");
    if (carriesFlags) emitGlobalFlags(r);
    const std::vector<std::string>& commands = r.commands.commands;
    for (size_t slot = 0; slot < static_cast<size_t>(kStandardCommandSlots); ++slot) {
      if (commands[slot].empty()) continue;
      // Empty slots were skipped above, so a slot without a keyword is a failure only when it
      // holds bytes that would be lost.
      if (kStandardCommandNames[slot] == nullptr) {
        out_.fail(&r, "standard command slot " + Decimal(slot) + " has no keyword");
        continue;
      }
      out_.command(r, kBodyIndent, kStandardCommandNames[slot], commands[slot]);
    }
    // The test also keeps the subtraction below in order: three fonts end at the first number plus
    // 2, and one font ends at the first number itself.
    if (fonts_.count > 0) {
      size_t first = static_cast<size_t>(kFirstFontCommand);
      size_t last = first + static_cast<size_t>(fonts_.count) - 1;
      std::string numbers = fonts_.count == 1
                                ? "command " + Decimal(first) + " comes"
                                : "commands " + Decimal(first) + " to " + Decimal(last) + " come";
      out_.line(std::string(kBodyIndent, ' ') + "! Font " + numbers +
                " from the COMMAND lines of the typefaces.");
    }
    out_.line("END_COMMANDS");
  }

  void emitModel(const Record& r) {
    const ModelBody& m = r.model;
    out_.line("MODEL");
    // Several header entries may name the same model record; each gives a NAME line, in header
    // order. A record that none of them names cannot be written.
    bool named = false;
    for (const ModelEntry& e : d_.records[0].header.models) {
      if (e.record != r.number) continue;
      out_.name(r, kBodyIndent, "NAME", e.name);
      named = true;
    }
    if (!named) out_.fail(&r, "no model entry of the header names this model record");
    out_.number(r, kBodyIndent, "MIN_X", m.minX);
    out_.number(r, kBodyIndent, "MIN_Y", m.minY);
    // A skip of 0 is left out, while the two minimums are written even when 0.
    if (m.skipX != 0) out_.number(r, kBodyIndent, "SKIP_X", m.skipX);
    if (m.skipY != 0) out_.number(r, kBodyIndent, "SKIP_Y", m.skipY);
    if (m.flags & kModelLandscapeAvailable) out_.statement(r, kBodyIndent, "LANDSCAPE_AVAILABLE");
    if (m.flags & kModelMinXIsDotsPerInch) {
      out_.statement(r, kBodyIndent, "MIN_X_IS_DOTS_PER_INCH");
    }
    uint16_t rest =
        static_cast<uint16_t>(m.flags & ~(kModelLandscapeAvailable | kModelMinXIsDotsPerInch));
    if (rest != 0) out_.statement(r, kBodyIndent, "FLAGS", Spelling{Hex(rest), false});
    if (m.typefaces.empty()) out_.fail(&r, "a model record holds at least one typeface");
    // TypefaceList takes its names from the same map, so each number is looked up here first, and
    // a missing one is reported with its record number.
    for (uint16_t t : m.typefaces) {
      if (!nameOf(t)) {
        out_.fail(&r, "typeface list names record " + Decimal(t) +
                          ", which is no TYPEFACE, WIDTHS or TRANSLATES block");
      }
    }
    out_.statement(r, kBodyIndent, "TYPEFACE", Spelling{TypefaceList(m, names_), false});
    out_.line("END_MODEL");
  }

  void emitTypefaceHead(const Record& r) {
    const TypefaceBody& t = r.typeface;
    out_.symbol(r, 0, "TYPEFACE", names_[r.number]);
    out_.name(r, kBodyIndent, "NAME", t.name);
    if (t.name.size() > kTypefaceNameSize) out_.fail(&r, "typeface name too long");
    // The range test comes first so that TypefaceClassName is asked only about classes below
    // kTypefaceClassCount.
    if (t.typefaceClass >= kTypefaceClassCount) {
      out_.fail(&r, "typeface class " + Decimal(t.typefaceClass) + " has no TYPE name");
    } else {
      out_.statement(r, kBodyIndent, "TYPE", Spelling{TypefaceClassName(t.typefaceClass), false});
    }
    if (t.flags & kTypefaceSerif) out_.statement(r, kBodyIndent, "SERIF");
    if (t.flags & kTypefaceMultipleWidthTables) {
      out_.statement(r, kBodyIndent, "MULTIPLE_WIDTH_TABLES");
    }
    // PROPORTIONAL and SCALED are masked out although no line here writes them. Left in, they
    // would reach the source through FLAGS, ahead of the fonts with numeric widths;
    // writeLateFlags() writes them at the right place.
    uint16_t rest =
        static_cast<uint16_t>(t.flags & ~(kTypefaceProportional | kTypefaceScaled | kTypefaceSerif |
                                          kTypefaceMultipleWidthTables));
    if (rest != 0) out_.statement(r, kBodyIndent, "FLAGS", Spelling{Hex(rest), false});
    // A translate word of 0 means that the typeface refers to no TRANSLATES block.
    if (t.translate != 0) reference(r, kBodyIndent, "TRANSLATE", t.translate);
  }

  void emitTypeface(const Record& r) {
    const TypefaceBody& t = r.typeface;
    emitTypefaceHead(r);
    if (t.fonts.empty()) out_.fail(&r, "a typeface record holds at least one font entry");

    // A FONT line reads widths as table names once PROPORTIONAL is set, so the entries with
    // numeric widths come first; SCALED waits with it, since it refuses numeric widths.
    // Every FONT block is a run of its own, which SCALED typefaces require.
    bool proportionalWritten = false;
    // Summed in 32 bits but compared in the 16 bits of the stored count, so a sum of 65537 agrees
    // with a stored 1.
    uint32_t sizes = 0;
    for (size_t i = 0; i < t.fonts.size(); ++i) {
      const FontEntry& f = t.fonts[i];
      std::string font = "font " + Decimal(i + 1);
      if (f.mixed) out_.fail(&r, font + " mixes numeric widths and record numbers");
      // With two numeric fonts followed by one with tables, the flags land just before the third
      // FONT block. A fourth font with numeric widths would then fail in the branch below.
      if (f.tables && !proportionalWritten) {
        if (!(t.flags & kTypefaceProportional)) {
          out_.fail(&r, font + " names width tables in a typeface that is not PROPORTIONAL");
        }
        writeLateFlags(r, &proportionalWritten);
      } else if (!f.tables && proportionalWritten) {
        out_.fail(&r, font + " has numeric widths after a font with width tables");
      }
      emitFont(r, f, i);
      sizes += FontSizeCount(f);
    }
    // A typeface whose fonts all have numeric widths never reached the switch in the loop, so its
    // flags follow the last FONT block.
    if (!proportionalWritten) writeLateFlags(r, &proportionalWritten);
    if (static_cast<uint16_t>(sizes) != t.sizeCount) {
      out_.fail(
          &r, "size count " + Decimal(t.sizeCount) + " is not the sum of its font entries' sizes");
    }
    out_.line("END_TYPEFACE");
  }

  // Marks the flags as written even when neither is set, so that the caller passes this point once
  // for each typeface.
  void writeLateFlags(const Record& r, bool* written) {
    if (r.typeface.flags & kTypefaceProportional) out_.statement(r, kBodyIndent, "PROPORTIONAL");
    if (r.typeface.flags & kTypefaceScaled) out_.statement(r, kBodyIndent, "SCALED");
    *written = true;
  }

  // The width words: WIDTH always, the others only where they differ from it, since the
  // compiler fills a width word left at 0 with WIDTH.
  void emitFontWidths(const Record& r, const FontEntry& f, size_t index) {
    uint16_t width = f.word[kFontWidth];
    for (size_t field = kFontWidth; field <= kFontWidthBoldItalic; ++field) {
      const char* keyword = kFontFieldNames[field];
      uint16_t word = f.word[field];
      // With WIDTH 5 and the other words 5, 5 and 7, only WIDTH and the last one get a line. If
      // WIDTH is itself 0, other zeros are equal to it and are skipped here, so the failure below
      // is met only when WIDTH is not 0.
      if (field != kFontWidth && word == width) continue;
      if (field != kFontWidth && word == 0) {
        out_.fail(
            &r, "font " + Decimal(index + 1) + ": " + keyword + " is 0, which WIDTH would replace");
        continue;
      }
      // The same word is a record number in an entry with tables and a numeric width otherwise.
      if (f.tables) {
        reference(r, kFontIndent, keyword, word);
      } else {
        out_.number(r, kFontIndent, keyword, MonospacedWidth(word));
      }
    }
  }

  void emitFont(const Record& r, const FontEntry& f, size_t index) {
    out_.statement(r, kBodyIndent, "FONT");
    out_.number(r, kFontIndent, "HEIGHT", f.word[kFontHeight]);
    if (f.word[kFontHeightMax] != 0) {
      out_.number(r, kFontIndent, "HEIGHT_MAX", f.word[kFontHeightMax]);
    }
    if (f.word[kFontHeightDelta] != 0) {
      out_.number(r, kFontIndent, "HEIGHT_DELTA", f.word[kFontHeightDelta]);
    }
    // For an entry with tables, a scale of 3 is written before the widths, 1 is left out and 0 is
    // written after them. For numeric widths, any scale but 0 is written here and 0 is left out.
    uint16_t scale = f.word[kFontWidthScale];
    // Storing a width table turns a WIDTH_SCALE of 0 into 1; a 0 that stays is given after.
    if (scale != 0 && !(f.tables && scale == 1)) {
      out_.number(r, kFontIndent, "WIDTH_SCALE", scale);
    }
    emitFontWidths(r, f, index);
    // Must stay behind emitFontWidths(): a 0 given before the table names would be turned into 1
    // by them.
    if (f.tables && scale == 0) out_.number(r, kFontIndent, "WIDTH_SCALE", 0);
    uint16_t command = f.word[kFontCommand];
    const std::vector<std::string>* commands =
        fonts_.commandsRecord == nullptr ? nullptr : &fonts_.commandsRecord->commands.commands;
    // The bound guards the lookup, since a wrong command number is recorded as a failure earlier
    // but does not stop the writing.
    if (commands != nullptr && command < commands->size()) {
      out_.command(r, kFontIndent, "COMMAND", (*commands)[command]);
    } else {
      // The placeholder carries the number, so command 120 reads UNKNOWN_120 and fonts with
      // different numbers keep different texts.
      out_.statement(r, kFontIndent, "COMMAND", Spelling{"UNKNOWN_" + Decimal(command), false});
    }
    out_.statement(r, kBodyIndent, "END_FONT");
  }

  void emitWidths(const Record& r) {
    const auto& w = r.widths.widths;
    if (!WidthsAgree(w.data())) {
      out_.fail(&r, "the widths of 7, 14, 9 and 15 do not agree with those of 45 and 32");
    }
    out_.symbol(r, 0, "WIDTHS", names_[r.number]);
    std::string pairs;
    std::string indent(kBodyIndent, ' ');
    // Codes with width 0 are left out. Widths 10 for code 65 and 12 for code 66 give "65:10
    // 66:12"; the 1 in the length test is the space between pairs.
    for (size_t i = 0; i < w.size(); ++i) {
      if (w[i] == 0) continue;
      std::string pair = Decimal(i) + ":" + Decimal(w[i]);
      if (!pairs.empty() && kBodyIndent + pairs.size() + 1 + pair.size() > kPairLineWidth) {
        out_.line(indent + pairs);
        pairs.clear();
      }
      pairs += (pairs.empty() ? "" : " ") + pair;
    }
    // Writes the last, partly filled line; a table of zeros has no pairs and gets no line between
    // its keywords.
    if (!pairs.empty()) out_.line(indent + pairs);
    out_.line("END_WIDTHS");
  }

  void emitTranslates(const Record& r) {
    out_.symbol(r, 0, "TRANSLATES", names_[r.number]);
    std::string pairs;
    std::string indent(kBodyIndent, ' ');
    // Does nothing when no pairs wait, so it can be called at any point without giving an empty
    // line.
    auto flush = [&] {
      if (!pairs.empty()) out_.line(indent + pairs);
      pairs.clear();
    };
    for (const TranslateEntry& e : r.translates.entries) {
      std::string pair = Decimal(e.code) + ":";
      // One byte is written as a number, through uint8_t so that byte 0xE9 gives 233 and not a
      // negative value. Longer outputs, and empty ones, are quoted.
      if (e.output.size() == 1) {
        pair += Decimal(static_cast<uint8_t>(e.output[0]));
      } else {
        // Room between the quotes when the pair stands indented on a line of its own.
        size_t room = kMaxLine - kBodyIndent - pair.size() - 2;
        pair += "\"" + out_.translation(e.output, room) + "\"";
      }
      // Flushing comes before the next test, which needs pairs to be empty to see whether this
      // pair fits on an indented line of its own.
      if (!pairs.empty() && kBodyIndent + pairs.size() + 1 + pair.size() > kPairLineWidth) flush();
      if (pairs.empty() && kBodyIndent + pair.size() > kMaxLine) {
        // A string that fills a line alone: no indent, and its closing quote is optional.
        if (pair.size() > kMaxLine) pair.pop_back();
        // Dropping the closing quote saves one byte: a pair of kMaxLine + 1 bytes now fits
        // exactly, and one of kMaxLine + 2 still fails.
        if (pair.size() > kMaxLine) {
          out_.fail(&r, "translation of code " + Decimal(e.code) + " does not fit in a line");
          continue;
        }
        out_.line(pair);
        continue;
      }
      pairs += (pairs.empty() ? "" : " ") + pair;
    }
    flush();
    out_.line("END_TRANSLATES");
  }

  const Driver& d_;
  std::string fileName_;
  SourceLines out_;
  BlockNames names_;
  // Its commandsRecord points into d_.records, so it is valid only as long as the driver is.
  FontCommands fonts_;
};

}  // namespace

DecompileResult Decompile(const Driver& driver, const std::string& fileName,
                          const DecompileOptions& options) {
  return Decompiler(driver, fileName, options).run();
}

}  // namespace wdc::reader
