// Cross-checks: every reference names a record of the kind it expects, every command number a
// command, and each record agrees with what its own fields promise.
#include "reader/cross_check.h"

#include "output/format_names.h"
#include "output/record_format.h"
#include "reader/listing.h"
#include "reader/record_decoders.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

using namespace format;

// Walks the decoded records once and adds a problem for each reference or field that disagrees
// with the rest of the driver, changing nothing in the driver itself. run picks the check by
// record kind; references go through expect, which compares the kind of the named record with the
// one wanted. Font commands are checked against a single commands record, the one Driver::commands
// gives, and the other commands records must agree with it. The checks report and go on, so one
// record can yield several problems.
class CrossChecker {
 public:
  CrossChecker(const Driver& d, const std::vector<std::set<Kind>>& hints, ProblemList& problems)
      : d_(d), hints_(hints), problems_(problems), commands_(d.commands()) {}

  void run() {
    for (const Record& r : d_.records) {
      // The checks below use decoded fields, so a record not marked readable is left out.
      if (!r.readable) continue;
      switch (r.kind) {
        case Kind::kUnknown:
          checkUnknown(r);
          break;
        case Kind::kHeader:
          checkHeader(r);
          break;
        case Kind::kCommands:
          checkCommands(r);
          break;
        case Kind::kModel:
          checkModel(r);
          break;
        case Kind::kTypeface:
          checkTypeface(r);
          break;
        case Kind::kWidths:
          if (!WidthsConsistent(r.widths)) {
            problems_.add(r,
                          "widths of 7 and 14 differ from that of 45, or those of 9 and 15 from "
                          "that of 32");
          }
          break;
        // A translate table holds codes and output bytes but no record numbers, so there is no
        // reference to follow.
        case Kind::kTranslates:
          break;
      }
    }
  }

 private:
  std::string describe(uint16_t n) const {
    const Record* r = d_.record(n);
    // A number outside the driver has no record to take a kind from, so it gets its own wording.
    if (r == nullptr) return "record " + Decimal(n) + ", which does not exist";
    return "record " + Decimal(n) + ", a " + std::string(KindName(r->kind)) + " record";
  }

  void expect(const Record& from, const std::string& what, uint16_t n, Kind kind) {
    if (d_.kindOf(n) == kind) return;
    problems_.add(
        from, what + " names " + describe(n) + ", where a " + KindName(kind) + " record belongs");
  }

  void checkUnknown(const Record& r) {
    // Record numbers count from 1 and the hints from 0: record 5 has its hints at index 4, and the
    // list needs a set for each record.
    const std::set<Kind>& expected = hints_[static_cast<size_t>(r.number - 1)];
    for (Kind k : expected) {
      // The decoder is run again just for the reason it returns, on a copy, so the record in the
      // driver stays unknown.
      Record copy = r;
      problems_.add(r, "does not decode as the " + std::string(KindName(k)) +
                           " record that a reference expects: " + DecodeAs(k, copy));
    }
    if (expected.empty()) {
      problems_.add(r, "nothing refers to this record and it decodes as no kind of record");
    }
  }

  void checkHeader(const Record& r) {
    for (size_t i = 0; i < r.header.models.size(); ++i) {
      const ModelEntry& m = r.header.models[i];
      std::string entry = "model entry " + Decimal(i + 1);
      // The decoded name ends at the first zero, so bytes behind it would go unnoticed without
      // this flag.
      if (!m.padded) {
        problems_.add(r, entry + ": the name field holds bytes after its terminating zero");
      }
      expect(r, entry + " (" + EscapeBytes(m.name) + ")", m.record, Kind::kModel);
    }
  }

  void checkCommands(const Record& r) {
    const std::vector<std::string>& own = r.commands.commands;
    // Slot 21 is read directly, which relies on a decoded commands record having at least the 22
    // standard slots.
    if (!own[kUnusedCommandSlot].empty()) {
      problems_.add(r, "standard command slot " + Decimal(kUnusedCommandSlot) + " is not empty");
    }
    // The record that serves as the reference is not compared with itself.
    if (commands_ == &r) return;
    const std::vector<std::string>& first = commands_->commands.commands;
    // Unequal counts end the check here, because the loop below uses one index for both lists.
    if (first.size() != own.size()) {
      problems_.add(r, "holds " + Decimal(r.commands.count) + " commands, record " +
                           Decimal(static_cast<size_t>(commands_->number)) + " " +
                           Decimal(first.size()));
      return;
    }
    // The standard slots, 0 to 21, may differ between commands records. From 22 on they must
    // match, since a font entry holds a bare command number that does not say which commands
    // record it means.
    for (size_t i = kFirstFontCommand; i < own.size(); ++i) {
      if (own[i] != first[i]) {
        problems_.add(r, "font command " + Decimal(i) + " differs from that of record " +
                             Decimal(static_cast<size_t>(commands_->number)));
      }
    }
  }

  void checkModel(const Record& r) {
    if (r.model.typefaces.empty()) problems_.add(r, "the typeface list is empty");
    for (size_t i = 0; i < r.model.typefaces.size(); ++i) {
      uint16_t t = r.model.typefaces[i];
      std::string what = "typeface entry " + Decimal(i + 1);
      // 0xFFFF marks a typeface that was not found, so it is reported as such and not as a
      // reference to a record that does not exist.
      if (t == kTypefaceNotFound) {
        problems_.add(r, what + " is 0xFFFF, a typeface that was not found");
      } else {
        expect(r, what, t, Kind::kTypeface);
      }
    }
  }

  void checkFontWidths(const Record& r, const FontEntry& f, const std::string& font,
                       bool proportional) {
    // Mixed words are reported once and not checked further. Otherwise the form of the words must
    // suit the typeface: a monospaced width of 12 is the word 0x0C00, with a low byte of 0, while
    // a proportional entry holds record numbers such as 5.
    if (f.mixed) {
      problems_.add(r, font + ": the width words mix numeric widths and record numbers");
    } else if (proportional && !f.tables) {
      problems_.add(r, font + ": numeric widths in a proportional typeface");
    } else if (!proportional && f.tables) {
      problems_.add(r, font + ": width table numbers in a monospaced typeface");
    }
    if (!proportional || f.mixed) return;
    // The plain, italic, bold and bold italic words lie side by side at positions 4 to 7, and each
    // must name a width table.
    for (size_t w = kFontWidth; w <= kFontWidthBoldItalic; ++w) {
      expect(r, font + " " + kFontFieldNames[w], f.word[w], Kind::kWidths);
    }
  }

  void checkFontCommand(const Record& r, const FontEntry& f, const std::string& font) {
    uint16_t command = f.word[kFontCommand];
    std::string what = font + ": command " + Decimal(command);
    // The order matters: standard slots are ruled out first, and the missing commands record
    // before its size is used. With 25 commands in the record, 22 to 24 are valid and 25 lies
    // beyond them.
    if (command < kFirstFontCommand) {
      problems_.add(r, what + " is a standard slot, not a font command");
    } else if (commands_ == nullptr) {
      problems_.add(r, what + " but the driver has no commands record");
    } else if (command >= commands_->commands.commands.size()) {
      problems_.add(r, what + " lies beyond the " + Decimal(commands_->commands.commands.size()) +
                           " commands of record " +
                           Decimal(static_cast<size_t>(commands_->number)));
    }
  }

  void checkTypeface(const Record& r) {
    const TypefaceBody& t = r.typeface;
    std::string name;
    // The name is read again from the raw bytes only to learn whether its padding is clean; the
    // text itself is not used.
    if (!ReadNameField(r.bytes.data(), kTypefaceNameSize, &name)) {
      problems_.add(r, "the name field holds bytes after its terminating zero");
    }
    if (t.typefaceClass >= kTypefaceClassCount) {
      problems_.add(r, "typeface class " + Decimal(t.typefaceClass) + " is not one of the " +
                           Decimal(kTypefaceClassCount) + " classes");
    }
    // 0 stands for no translate table, as no record has that number.
    if (t.translate != 0) expect(r, "the translate field", t.translate, Kind::kTranslates);
    if (t.fonts.empty()) problems_.add(r, "the typeface has no font entries");
    bool proportional = (t.flags & kTypefaceProportional) != 0;
    uint32_t sizes = 0;
    for (size_t i = 0; i < t.fonts.size(); ++i) {
      std::string font = "font " + Decimal(i + 1);
      sizes += FontSizeCount(t.fonts[i]);
      checkFontWidths(r, t.fonts[i], font, proportional);
      checkFontCommand(r, t.fonts[i], font);
    }
    // The stored count has 16 bits, so the sum is cut to 16 bits before the comparison. Fonts of 3
    // and 1 sizes need a count of 4, and a sum of 65537 would match a count of 1.
    if (static_cast<uint16_t>(sizes) != t.sizeCount) {
      problems_.add(r, "size count " + Decimal(t.sizeCount) + " is not the " +
                           Decimal(static_cast<uint16_t>(sizes)) + " sizes of its font entries");
    }
  }

  const Driver& d_;
  const std::vector<std::set<Kind>>& hints_;
  ProblemList& problems_;
  // Null when the driver has no commands record; checkFontCommand tests for that before using it.
  const Record* commands_;
};

}  // namespace

// New problems are added to those already in the list. The hints must come from the same driver,
// since they are looked up by its record numbers.
void CrossCheck(const Driver& d, const std::vector<std::set<Kind>>& hints, ProblemList& problems) {
  CrossChecker(d, hints, problems).run();
}

}  // namespace wdc::reader
