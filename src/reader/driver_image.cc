// Reading a compiled driver: the container, record decoders, kinds found by reference and
// by structure, and the cross-checks between records.
#include "reader/driver_image.h"

#include <cstring>
#include <set>

#include "output/record_format.h"
#include "reader/listing.h"

namespace wdc::reader {
namespace {

using namespace format;

std::string Number(uint32_t v) { return std::to_string(v); }

// Name field: text up to the first zero; false when a nonzero byte follows that zero.
bool ReadNameField(const uint8_t* p, size_t width, std::string* name) {
  size_t n = 0;
  while (n < width && p[n] != 0) ++n;
  name->assign(reinterpret_cast<const char*>(p), n);
  for (size_t i = n; i < width; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

// Each decoder fills its body and returns an empty text when the bytes have the record's
// structure, or why not.
std::string DecodeHeader(const std::vector<uint8_t>& b, HeaderBody* h) {
  if (b.size() < kHeaderFieldsSize) return "header record shorter than its 10 fixed bytes";
  h->magic.assign(reinterpret_cast<const char*>(b.data()), kMagicSize);
  h->flags = getU16(&b[kHeaderFlagsOffset]);
  size_t count = getU16(&b[kHeaderModelCountOffset]);
  size_t room = (b.size() - kHeaderFieldsSize) / kModelEntrySize;
  if (kHeaderFieldsSize + kModelEntrySize * count != b.size()) {
    return "header record of " + Number(b.size()) + " bytes cannot hold its " + Number(count) +
           " model entries";
  }
  for (size_t i = 0; i < count && i < room; ++i) {
    const uint8_t* e = &b[kHeaderFieldsSize + kModelEntrySize * i];
    ModelEntry m;
    m.record = getU16(e);
    m.padded = ReadNameField(e + 2, kModelNameSize, &m.name);
    h->models.push_back(m);
  }
  return "";
}

std::string DecodeCommands(const std::vector<uint8_t>& b, CommandsBody* c) {
  if (b.size() < 1 + kCommandsTrailerSize) return "too short for a commands record";
  c->count = b[0];
  size_t end = b.size() - kCommandsTrailerSize;
  size_t pos = 1;
  for (unsigned i = 0; i < c->count; ++i) {
    if (pos >= end) return "command " + Number(i) + " lies past the end of the record";
    size_t length = b[pos];
    if (pos + 1 + length > end) return "command " + Number(i) + " runs past the end of the record";
    c->commands.emplace_back(reinterpret_cast<const char*>(&b[pos + 1]), length);
    pos += 1 + length;
  }
  if (pos != end) return "bytes left between the last command and the two closing zero bytes";
  if (b[end] != 0 || b[end + 1] != 0) return "the record does not end in two zero bytes";
  if (c->count < static_cast<unsigned>(kStandardCommandSlots)) {
    return "command count " + Number(c->count) + " is below the 22 standard slots";
  }
  return "";
}

std::string DecodeModel(const std::vector<uint8_t>& b, ModelBody* m) {
  if (b.size() < kModelTypefaces) return "too short for a model record";
  m->minX = getU16(&b[kModelMinX]);
  m->minY = getU16(&b[kModelMinY]);
  m->skipX = getU16(&b[kModelSkipX]);
  m->skipY = getU16(&b[kModelSkipY]);
  m->flags = getU16(&b[kModelFlags]);
  size_t count = getU16(&b[kModelTypefaceCount]);
  if (kModelTypefaces + 2 * count != b.size()) {
    return "model record of " + Number(b.size()) + " bytes cannot hold its " + Number(count) +
           " typeface entries";
  }
  for (size_t i = 0; i < count; ++i) m->typefaces.push_back(getU16(&b[kModelTypefaces + 2 * i]));
  return "";
}

std::string DecodeTypeface(const std::vector<uint8_t>& b, TypefaceBody* t) {
  if (b.size() < kTypefaceFontEntries) return "too short for a typeface record";
  if ((b.size() - kTypefaceFontEntries) % kFontEntrySize != 0) {
    return "typeface record of " + Number(b.size()) +
           " bytes holds no whole number of font entries";
  }
  bool padded = ReadNameField(b.data(), kTypefaceNameSize, &t->name);
  t->typefaceClass = getU16(&b[kTypefaceClass]);
  t->flags = getU16(&b[kTypefaceFlags]);
  t->translate = getU16(&b[kTypefaceTranslate]);
  t->sizeCount = getU16(&b[kTypefaceSizeCount]);
  for (size_t at = kTypefaceFontEntries; at < b.size(); at += kFontEntrySize) {
    FontEntry f;
    for (size_t w = 0; w < 9; ++w) f.word[w] = getU16(&b[at + 2 * w]);
    bool lowZero = true, highZero = true;
    for (size_t w = kFontWidth; w <= kFontWidthBoldItalic; ++w) {
      lowZero = lowZero && (f.word[w] & 0xFF) == 0;
      highZero = highZero && (f.word[w] >> 8) == 0 && f.word[w] != 0;
    }
    f.tables = !lowZero && highZero;
    f.mixed = !lowZero && !highZero;
    t->fonts.push_back(f);
  }
  if (!padded) return "the name field holds bytes after its terminating zero";
  return "";
}

std::string DecodeWidths(const std::vector<uint8_t>& b, WidthsBody* w) {
  if (b.size() != kWidthTableSize) return "a width table has 256 bytes, not " + Number(b.size());
  uint8_t sum = 0;
  for (size_t i = 0; i < kWidthTableSize; ++i) {
    sum = static_cast<uint8_t>(sum + b[i]);
    w->widths[i] = sum;
  }
  return "";
}

std::string DecodeTranslates(const std::vector<uint8_t>& b, TranslatesBody* t) {
  if (b.size() < kTranslateEntries) return "too short for a translate table";
  size_t count = getU16(b.data());
  size_t pos = kTranslateEntries;
  for (size_t i = 0; i < count; ++i) {
    if (pos + 2 > b.size()) return "entry " + Number(i + 1) + " lies past the end of the record";
    size_t length = b[pos];
    if (length == 0) return "entry " + Number(i + 1) + " has the length 0";
    if (pos + 1 + length > b.size()) {
      return "entry " + Number(i + 1) + " runs past the end of the record";
    }
    TranslateEntry e;
    e.code = b[pos + 1];
    e.output.assign(reinterpret_cast<const char*>(&b[pos + 2]), length - 1);
    t->entries.push_back(e);
    pos += 1 + length;
  }
  if (pos != b.size()) return "bytes left after the last of its " + Number(count) + " entries";
  return "";
}

// Strict reading for a record that nothing refers to: its structure alone must convince.
bool WidthsConsistent(const WidthsBody& w) {
  return w.widths[7] == w.widths[45] && w.widths[14] == w.widths[45] &&
         w.widths[9] == w.widths[32] && w.widths[15] == w.widths[32];
}

std::string DecodeAs(Kind kind, Record& r) {
  switch (kind) {
    case Kind::kCommands:
      r.commands = CommandsBody{};
      return DecodeCommands(r.bytes, &r.commands);
    case Kind::kModel:
      r.model = ModelBody{};
      return DecodeModel(r.bytes, &r.model);
    case Kind::kTypeface:
      r.typeface = TypefaceBody{};
      return DecodeTypeface(r.bytes, &r.typeface);
    case Kind::kWidths:
      r.widths = WidthsBody{};
      return DecodeWidths(r.bytes, &r.widths);
    case Kind::kTranslates:
      r.translates = TranslatesBody{};
      return DecodeTranslates(r.bytes, &r.translates);
    default:
      return "no decoder";
  }
}

bool StrictlyLooksLike(Kind kind, Record& r) {
  if (!DecodeAs(kind, r).empty()) return false;
  switch (kind) {
    case Kind::kCommands:
      return r.commands.commands[kStandardCommandSlots - 1].empty();
    case Kind::kWidths:
      return WidthsConsistent(r.widths);
    case Kind::kTypeface: {
      uint32_t sizes = 0;
      for (const FontEntry& f : r.typeface.fonts) {
        if (f.mixed || f.word[kFontCommand] < kStandardCommandSlots) return false;
        sizes += FontSizeCount(f);
      }
      return r.typeface.typefaceClass < kTypefaceClassCount &&
             static_cast<uint16_t>(sizes) == r.typeface.sizeCount && !r.typeface.fonts.empty();
    }
    case Kind::kModel:
      return !r.model.typefaces.empty();
    default:
      return true;
  }
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  Driver run() {
    d_.fileSize = size_;
    if (!readContainer()) return std::move(d_);
    classify();
    crossCheck();
    return std::move(d_);
  }

 private:
  void problem(int record, uint32_t offset, std::string text) {
    d_.problems.push_back(Problem{record, offset, std::move(text)});
  }
  void problem(const Record& r, std::string text) { problem(r.number, r.offset, std::move(text)); }

  bool readContainer() {
    if (size_ < kPrefixSize) {
      problem(0, 0, "file of " + Number(size_) + " bytes is too short for the 4-byte prefix");
      return false;
    }
    d_.tableOffset = getU16(data_);
    d_.tableSize = getU16(data_ + 2);
    uint32_t t = d_.tableOffset, s = d_.tableSize;
    if (t + s != size_) {
      problem(0, 0,
              "prefix gives a table of " + Number(s) + " bytes at offset " + Number(t) +
                  ", which ends at " + Number(t + s) + ", but the file has " + Number(size_) +
                  " bytes");
    }
    if (s % 2 != 0) problem(0, 2, "table size " + Number(s) + " is odd");
    if (s < 4) problem(0, 2, "table size " + Number(s) + " leaves no room for the header record");
    if (t < kPrefixSize || t > size_) {
      problem(0, 0, "table offset " + Number(t) + " lies outside the file");
      return false;
    }
    size_t entries = std::min<size_t>(s / 2, (size_ - t) / 2);
    for (size_t i = 0; i < entries; ++i) d_.table.push_back(getU16(data_ + t + 2 * i));
    if (entries < 2) return false;
    if (entries - 1 > kMaxRecords) {
      problem(0, t,
              "table lists " + Number(entries - 1) + " records, more than " + Number(kMaxRecords));
    }
    if (d_.table[0] != kPrefixSize) {
      problem(0, t, "record 1 starts at offset " + Number(d_.table[0]) + ", not 4");
    }
    if (d_.table.back() != t) {
      problem(0, t + 2 * (entries - 1),
              "last table entry " + Number(d_.table.back()) + " is not the table's offset " +
                  Number(t));
    }
    for (size_t i = 0; i + 1 < entries; ++i) {
      Record r;
      r.number = static_cast<int>(i + 1);
      r.offset = d_.table[i];
      uint32_t end = d_.table[i + 1];
      if (end <= r.offset) {
        problem(r, "offsets do not rise: record " + Number(i + 2) + " or the table starts at " +
                       Number(end) + ", not after " + Number(r.offset));
      } else if (end > t || r.offset < kPrefixSize) {
        problem(r, "record lies outside the area between the prefix and the table");
      } else {
        r.readable = true;
        r.length = end - r.offset;
        r.bytes.assign(data_ + r.offset, data_ + end);
        if (r.length > kRecordBufferSize) {
          problem(r, "record of " + Number(r.length) + " bytes is longer than 1024");
        }
      }
      d_.records.push_back(std::move(r));
    }
    return true;
  }

  void hint(uint16_t number, Kind kind) {
    if (number >= 2 && number <= d_.records.size()) hints_[number - 1].insert(kind);
  }

  bool tryKind(Record& r, Kind k, bool strict) {
    if (!(strict ? StrictlyLooksLike(k, r) : DecodeAs(k, r).empty())) return false;
    r.kind = k;
    propagate(r);
    return true;
  }

  // The references of a newly classified record become hints for the records they name.
  void propagate(const Record& r) {
    if (r.kind == Kind::kModel) {
      for (uint16_t t : r.model.typefaces) hint(t, Kind::kTypeface);
    } else if (r.kind == Kind::kTypeface) {
      if (r.typeface.translate != 0) hint(r.typeface.translate, Kind::kTranslates);
      bool proportional = (r.typeface.flags & kTypefaceProportional) != 0;
      for (const FontEntry& f : r.typeface.fonts) {
        if (!proportional && !f.tables) continue;
        for (size_t w = kFontWidth; w <= kFontWidthBoldItalic; ++w) hint(f.word[w], Kind::kWidths);
      }
    }
  }

  void classify() {
    hints_.assign(d_.records.size(), {});
    Record& header = d_.records[0];
    if (!header.readable) return;
    std::string why = DecodeHeader(header.bytes, &header.header);
    header.kind = Kind::kHeader;
    header.fault = why;
    if (!why.empty()) problem(header, why);
    if (std::memcmp(header.bytes.data(), kMagic, std::min<size_t>(kMagicSize, header.length)) !=
            0 ||
        header.length < kMagicSize) {
      problem(header, "magic is not \"WDR05\" and a zero byte");
    }
    for (const ModelEntry& m : header.header.models) hint(m.record, Kind::kModel);

    for (bool progress = true; progress;) {
      progress = false;
      // Records something refers to: the kinds named there first, then any other.
      for (Record& r : d_.records) {
        if (r.kind != Kind::kUnknown || !r.readable || hints_[r.number - 1].empty()) continue;
        const auto& h = hints_[r.number - 1];
        std::vector<Kind> named(h.begin(), h.end()), others;
        for (Kind k :
             {Kind::kTypeface, Kind::kWidths, Kind::kTranslates, Kind::kCommands, Kind::kModel}) {
          if (!h.count(k)) others.push_back(k);
        }
        for (const auto* list : {&named, &others}) {
          for (bool strict : {true, false}) {
            for (Kind k : *list) {
              if (r.kind == Kind::kUnknown) tryKind(r, k, strict);
            }
          }
        }
        progress = progress || r.kind != Kind::kUnknown;
      }
      if (progress) continue;
      // Records nothing refers to: by their structure alone, the most telling kind first.
      for (Record& r : d_.records) {
        if (r.kind != Kind::kUnknown || !r.readable) continue;
        for (Kind k : {Kind::kCommands, Kind::kWidths, Kind::kTranslates, Kind::kTypeface}) {
          if (!progress && tryKind(r, k, true)) progress = true;
        }
        if (progress) break;  // its references may settle other records first
      }
    }
  }

  std::string describe(uint16_t n) const {
    const Record* r = d_.record(n);
    if (r == nullptr) return "record " + Number(n) + ", which does not exist";
    return "record " + Number(n) + ", a " + std::string(KindName(r->kind)) + " record";
  }

  void expect(const Record& from, const std::string& what, uint16_t n, Kind kind) {
    if (d_.kindOf(n) == kind) return;
    problem(from,
            what + " names " + describe(n) + ", where a " + KindName(kind) + " record belongs");
  }

  void crossCheck() {
    const Record* firstCommands = d_.commands();
    for (const Record& r : d_.records) {
      if (!r.readable) continue;
      switch (r.kind) {
        case Kind::kUnknown: {
          for (Kind k : hints_[r.number - 1]) {
            Record copy = r;
            problem(r, "does not decode as the " + std::string(KindName(k)) +
                           " record that a reference expects: " + DecodeAs(k, copy));
          }
          if (hints_[r.number - 1].empty()) {
            problem(r, "nothing refers to this record and it decodes as no kind of record");
          }
          break;
        }
        case Kind::kHeader:
          for (size_t i = 0; i < r.header.models.size(); ++i) {
            if (!r.header.models[i].padded) {
              problem(r, "model entry " + Number(i + 1) +
                             ": the name field holds bytes after its terminating zero");
            }
            expect(
                r,
                "model entry " + Number(i + 1) + " (" + EscapeBytes(r.header.models[i].name) + ")",
                r.header.models[i].record, Kind::kModel);
          }
          break;
        case Kind::kCommands:
          if (!r.commands.commands[kStandardCommandSlots - 1].empty()) {
            problem(r, "standard command slot 21 is not empty");
          }
          if (firstCommands != &r &&
              firstCommands->commands.commands.size() == r.commands.commands.size()) {
            for (size_t i = kStandardCommandSlots; i < r.commands.commands.size(); ++i) {
              if (r.commands.commands[i] != firstCommands->commands.commands[i]) {
                problem(r, "font command " + Number(i) + " differs from that of record " +
                               Number(firstCommands->number));
              }
            }
          } else if (firstCommands != &r) {
            problem(r, "holds " + Number(r.commands.count) + " commands, record " +
                           Number(firstCommands->number) + " " +
                           Number(firstCommands->commands.commands.size()));
          }
          break;
        case Kind::kModel:
          if (r.model.typefaces.empty()) problem(r, "the typeface list is empty");
          for (size_t i = 0; i < r.model.typefaces.size(); ++i) {
            uint16_t t = r.model.typefaces[i];
            std::string what = "typeface entry " + Number(i + 1);
            if (t == kTypefaceNotFound) {
              problem(r, what + " is 0xFFFF, a typeface that was not found");
            } else {
              expect(r, what, t, Kind::kTypeface);
            }
          }
          break;
        case Kind::kTypeface:
          checkTypeface(r, firstCommands);
          break;
        case Kind::kWidths:
          if (!WidthsConsistent(r.widths)) {
            problem(
                r,
                "widths of 7 and 14 differ from that of 45, or those of 9 and 15 from that of 32");
          }
          break;
        case Kind::kTranslates:
          break;
      }
    }
  }

  void checkTypeface(const Record& r, const Record* commands) {
    const TypefaceBody& t = r.typeface;
    std::string name;
    if (!ReadNameField(r.bytes.data(), kTypefaceNameSize, &name)) {
      problem(r, "the name field holds bytes after its terminating zero");
    }
    if (t.typefaceClass >= 64)
      problem(r, "typeface class " + Number(t.typefaceClass) + " is not one of the 64 classes");
    if (t.translate != 0) expect(r, "the translate field", t.translate, Kind::kTranslates);
    if (t.fonts.empty()) problem(r, "the typeface has no font entries");
    bool proportional = (t.flags & kTypefaceProportional) != 0;
    uint32_t sizes = 0;
    static const char* const kWidthNames[] = {"WIDTH", "WIDTH_ITALIC", "WIDTH_BOLD",
                                              "WIDTH_BOLD_ITALIC"};
    for (size_t i = 0; i < t.fonts.size(); ++i) {
      const FontEntry& f = t.fonts[i];
      std::string font = "font " + Number(i + 1);
      sizes += FontSizeCount(f);
      if (f.mixed) {
        problem(r, font + ": the width words mix numeric widths and record numbers");
      } else if (proportional && !f.tables) {
        problem(r, font + ": numeric widths in a proportional typeface");
      } else if (!proportional && f.tables) {
        problem(r, font + ": width table numbers in a monospaced typeface");
      }
      if (proportional && !f.mixed) {
        for (size_t w = kFontWidth; w <= kFontWidthBoldItalic; ++w) {
          expect(r, font + " " + kWidthNames[w - kFontWidth], f.word[w], Kind::kWidths);
        }
      }
      uint16_t command = f.word[kFontCommand];
      if (command < kStandardCommandSlots) {
        problem(r,
                font + ": command " + Number(command) + " is a standard slot, not a font command");
      } else if (commands == nullptr) {
        problem(r,
                font + ": command " + Number(command) + " but the driver has no commands record");
      } else if (command >= commands->commands.commands.size()) {
        problem(r, font + ": command " + Number(command) + " lies beyond the " +
                       Number(commands->commands.commands.size()) + " commands of record " +
                       Number(commands->number));
      }
    }
    if (static_cast<uint16_t>(sizes) != t.sizeCount) {
      problem(r, "size count " + Number(t.sizeCount) + " is not the " +
                     Number(static_cast<uint16_t>(sizes)) + " sizes of its font entries");
    }
  }

  const uint8_t* data_;
  size_t size_;
  Driver d_;
  std::vector<std::set<Kind>> hints_;
};

}  // namespace

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kHeader:
      return "header";
    case Kind::kCommands:
      return "commands";
    case Kind::kModel:
      return "model";
    case Kind::kTypeface:
      return "typeface";
    case Kind::kWidths:
      return "width table";
    case Kind::kTranslates:
      return "translate table";
    default:
      return "unknown";
  }
}

uint16_t FontSizeCount(const FontEntry& font) {
  uint16_t delta = font.word[format::kFontHeightDelta];
  if (delta == 0) return 1;
  uint16_t span =
      static_cast<uint16_t>(font.word[format::kFontHeightMax] - font.word[format::kFontHeight]);
  return static_cast<uint16_t>(span / delta + 1);
}

const Record* Driver::record(int n) const {
  if (n < 1 || static_cast<size_t>(n) > records.size()) return nullptr;
  return &records[n - 1];
}

Kind Driver::kindOf(int n) const {
  const Record* r = record(n);
  return r == nullptr ? Kind::kUnknown : r->kind;
}

const Record* Driver::commands() const {
  for (const Record& r : records) {
    if (r.kind == Kind::kCommands) return &r;
  }
  return nullptr;
}

Driver ReadDriver(const uint8_t* data, size_t size) { return Reader(data, size).run(); }

}  // namespace wdc::reader
