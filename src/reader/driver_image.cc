// Reading a compiled driver: the container and its record table, then the kinds of the
// records, found by reference and by structure.
#include "reader/driver_image.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "output/record_format.h"
#include "reader/cross_check.h"
#include "reader/problem_list.h"
#include "reader/record_decoders.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

using namespace format;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size), problems_(d_.problems) {}

  Driver run() {
    d_.fileSize = size_;
    if (!readContainer()) return std::move(d_);
    classify();
    CrossCheck(d_, hints_, problems_);
    return std::move(d_);
  }

 private:
  // The prefix and the table entries; false when no record can be read.
  bool readTable() {
    if (size_ < kPrefixSize) {
      problems_.add(0, 0,
                    "file of " + Decimal(size_) + " bytes is too short for the " +
                        Decimal(kPrefixSize) + "-byte prefix");
      return false;
    }
    d_.tableOffset = getU16(data_);
    d_.tableSize = getU16(data_ + 2);
    uint32_t t = d_.tableOffset, s = d_.tableSize;
    if (t + s != size_) {
      problems_.add(0, 0,
                    "prefix gives a table of " + Decimal(s) + " bytes at offset " + Decimal(t) +
                        ", which ends at " + Decimal(t + s) + ", but the file has " +
                        Decimal(size_) + " bytes");
    }
    if (s % 2 != 0) problems_.add(0, 2, "table size " + Decimal(s) + " is odd");
    if (s < 4) {
      problems_.add(0, 2, "table size " + Decimal(s) + " leaves no room for the header record");
    }
    if (t < kPrefixSize || t > size_) {
      problems_.add(0, 0, "table offset " + Decimal(t) + " lies outside the file");
      return false;
    }
    size_t entries = std::min<size_t>(s / 2, (size_ - t) / 2);
    if (entries > kMaxTableEntries) {
      problems_.add(0, t,
                    "table lists " + Decimal(entries - 1) + " records, more than " +
                        Decimal(kMaxRecords) + "; only the first " + Decimal(kMaxRecords) +
                        " are read");
      entries = kMaxTableEntries;
    } else if (entries >= 2 && getU16(data_ + t + 2 * (entries - 1)) != t) {
      problems_.add(0, t + static_cast<uint32_t>(2 * (entries - 1)),
                    "last table entry " + Decimal(getU16(data_ + t + 2 * (entries - 1))) +
                        " is not the table's offset " + Decimal(t));
    }
    for (size_t i = 0; i < entries; ++i) d_.table.push_back(getU16(data_ + t + 2 * i));
    if (entries < 2) return false;
    if (d_.table[0] != kPrefixSize) {
      problems_.add(
          0, t,
          "record 1 starts at offset " + Decimal(d_.table[0]) + ", not " + Decimal(kPrefixSize));
    }
    return true;
  }

  // Each record between its table entry and the next. A record that starts before the end
  // of one already read overlaps it and is not read, so no byte belongs to two records.
  bool readContainer() {
    if (!readTable()) return false;
    uint32_t t = d_.tableOffset;
    uint32_t reached = kPrefixSize;
    for (size_t i = 0; i + 1 < d_.table.size(); ++i) {
      Record r;
      r.number = static_cast<int>(i + 1);
      r.offset = d_.table[i];
      uint32_t end = d_.table[i + 1];
      if (end <= r.offset) {
        problems_.add(r, "offsets do not rise: record " + Decimal(i + 2) +
                             " or the table starts at " + Decimal(end) + ", not after " +
                             Decimal(r.offset));
      } else if (end > t || r.offset < kPrefixSize) {
        problems_.add(r, "record lies outside the area between the prefix and the table");
      } else if (r.offset < reached) {
        problems_.add(r, "record overlaps an earlier record, which ends at " + Decimal(reached));
      } else {
        r.readable = true;
        r.length = end - r.offset;
        r.bytes.assign(data_ + r.offset, data_ + end);
        reached = end;
        if (r.length > kRecordBufferSize) {
          problems_.add(r, "record of " + Decimal(r.length) + " bytes is longer than " +
                               Decimal(kRecordBufferSize));
        }
      }
      d_.records.push_back(std::move(r));
    }
    return true;
  }

  void hint(uint16_t number, Kind kind) {
    if (number >= 2 && number <= d_.records.size()) hints_[number - 1u].insert(kind);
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

  void readHeader() {
    Record& header = d_.records[0];
    std::string why = DecodeHeader(header.bytes, &header.header);
    header.kind = Kind::kHeader;
    header.fault = why;
    if (!why.empty()) problems_.add(header, why);
    if (header.length < kMagicSize || std::memcmp(header.bytes.data(), kMagic, kMagicSize) != 0) {
      problems_.add(header, "magic is not \"WDR05\" and a zero byte");
    }
    for (const ModelEntry& m : header.header.models) hint(m.record, Kind::kModel);
  }

  // A record that something refers to: the kinds named there first, then any other; each
  // list strictly first, then leniently. True when it got a kind.
  bool classifyReferenced(Record& r) {
    const std::set<Kind>& h = hints_[static_cast<size_t>(r.number - 1)];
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
    return r.kind != Kind::kUnknown;
  }

  // Each round settles at least one record, so there are at most as many rounds as records.
  void classify() {
    hints_.assign(d_.records.size(), {});
    if (!d_.records[0].readable) return;
    readHeader();
    for (bool progress = true; progress;) {
      progress = false;
      for (Record& r : d_.records) {
        if (r.kind != Kind::kUnknown || !r.readable) continue;
        if (hints_[static_cast<size_t>(r.number - 1)].empty()) continue;
        progress = classifyReferenced(r) || progress;
      }
      if (progress) continue;
      // Records nothing refers to: by their structure alone, the most telling kind first;
      // one at a time, since its references may settle other records first.
      for (Record& r : d_.records) {
        if (r.kind != Kind::kUnknown || !r.readable) continue;
        for (Kind k : {Kind::kCommands, Kind::kWidths, Kind::kTranslates, Kind::kTypeface}) {
          if (!progress && tryKind(r, k, true)) progress = true;
        }
        if (progress) break;
      }
    }
  }

  const uint8_t* data_;
  size_t size_;
  Driver d_;
  ProblemList problems_;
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

const Record* Driver::record(int n) const {
  if (n < 1 || static_cast<size_t>(n) > records.size()) return nullptr;
  return &records[static_cast<size_t>(n - 1)];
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
