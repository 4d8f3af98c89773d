// The files that make the most output: the longest escapes in every name and command, every
// width drawn, every reference named, and table entries that point back into one another.
#include "worst_files.h"

#include <algorithm>
#include <random>

#include "output/record_format.h"

namespace wdc::test {
namespace {

using namespace format;

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// A name field of `width` bytes, each written as the longest escape there is.
void PutName(Bytes& b, size_t width, uint8_t fill) { b.insert(b.end(), width, fill); }

Bytes Header(size_t models, uint16_t modelRecord, uint8_t fill) {
  Bytes b(kMagic, kMagic + kMagicSize);
  Put16(b, 0xFFFF);
  Put16(b, models);
  for (size_t i = 0; i < models; ++i) {
    Put16(b, modelRecord);
    PutName(b, kModelNameSize, fill);
  }
  return b;
}

Bytes Model(size_t typefaces, uint16_t first, uint16_t count) {
  Bytes b;
  for (int i = 0; i < 5; ++i) Put16(b, 0xFFFF);
  Put16(b, typefaces);
  for (size_t i = 0; i < typefaces; ++i) Put16(b, first + i % count);
  return b;
}

Bytes Typeface(size_t fonts, uint16_t widthTable, uint16_t translate, uint8_t fill) {
  Bytes b;
  PutName(b, kTypefaceNameSize, fill);
  Put16(b, 63);
  Put16(b, 0xFFFF);
  Put16(b, translate);
  Put16(b, 0xFFFF);
  for (size_t i = 0; i < fonts; ++i) {
    for (size_t w = 0; w < kFontEntryWords; ++w) {
      bool width = w >= kFontWidth && w <= kFontWidthBoldItalic;
      Put16(b, width ? widthTable : w == kFontCommand ? 0xFFFF : 0xFFFF - w);
    }
  }
  return b;
}

// Widths that are all different from zero and large, so that every bar and number shows.
Bytes Widths(uint8_t seed) {
  Bytes b;
  uint8_t sum = 0;
  for (size_t i = 0; i < kWidthTableSize; ++i) {
    uint8_t width = static_cast<uint8_t>(200 + (i * 7 + seed) % 56);
    b.push_back(static_cast<uint8_t>(width - sum));
    sum = width;
  }
  return b;
}

Bytes Commands(size_t count, size_t length, uint8_t fill) {
  Bytes b{static_cast<uint8_t>(count)};
  for (size_t i = 0; i < count; ++i) {
    b.push_back(static_cast<uint8_t>(length));
    b.insert(b.end(), length, fill);
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

// Entries of one output byte each, all for a few codes, so that the cells pile up.
Bytes Translates(size_t entries, size_t outputLength, uint8_t fill) {
  Bytes b;
  Put16(b, entries);
  for (size_t i = 0; i < entries; ++i) {
    b.push_back(static_cast<uint8_t>(outputLength + 1));
    b.push_back(static_cast<uint8_t>(i % 256));
    b.insert(b.end(), outputLength, fill);
  }
  return b;
}

// A table of raw offsets over `body`; nothing says the records rise or stay apart.
Bytes RawTable(size_t bodySize, const std::vector<uint16_t>& offsets, uint8_t fill) {
  Bytes b(kPrefixSize + bodySize, fill);
  size_t t = b.size();
  for (uint16_t o : offsets) Put16(b, o);
  Put16(b, t);
  putU16(b.data(), static_cast<uint16_t>(t));
  putU16(b.data() + 2, static_cast<uint16_t>(2 * (offsets.size() + 1)));
  return b;
}

// Fills the room left in a driver with a record of `make(n)` for the largest n that fits.
template <typename Make>
Bytes Largest(size_t room, Make make) {
  size_t lo = 0, hi = room;
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    if (make(mid).size() <= room) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return make(lo);
}

constexpr size_t kRoom = kMaxFileOffset - kPrefixSize;

}  // namespace

Bytes Container(const std::vector<Bytes>& records) {
  Bytes b(kPrefixSize, 0);
  std::vector<size_t> offsets;
  for (const Bytes& r : records) {
    offsets.push_back(b.size());
    b.insert(b.end(), r.begin(), r.end());
  }
  size_t t = b.size();
  for (size_t o : offsets) Put16(b, o);
  Put16(b, t);
  putU16(b.data(), static_cast<uint16_t>(t));
  putU16(b.data() + 2, static_cast<uint16_t>(2 * (offsets.size() + 1)));
  return b;
}

std::vector<WorstFile> WorstFiles() {
  std::vector<WorstFile> files;
  // Escapes are longest for bytes 100 to 255 ("<255>"); '<' grows again in HTML ("&lt;").
  for (uint8_t fill : {uint8_t{255}, uint8_t{'<'}}) {
    std::string tag = " of byte " + std::to_string(fill);
    // One header naming the model record as often as it fits.
    files.push_back({"model names" + tag,
                     Container({Largest(kRoom - 400, [&](size_t n) { return Header(n, 2, fill); }),
                                Model(1, 3, 1), Typeface(1, 0x0100, 0, fill)})});
    // One model naming one typeface as often as it fits: every reference spells its name.
    files.push_back({"typeface references" + tag,
                     Container({Header(1, 2, fill),
                                Largest(kRoom - 400, [&](size_t n) { return Model(n, 3, 1); }),
                                Typeface(1, 0x0100, 0, fill)})});
    // Typefaces whose font entries all use the same width table.
    files.push_back(
        {"font entries" + tag,
         Container({Header(1, 2, fill), Model(1, 3, 1),
                    Largest(kRoom - 600, [&](size_t n) { return Typeface(n, 4, 5, fill); }),
                    Widths(fill), Translates(1, 1, fill)})});
    files.push_back({"commands" + tag, Container({Header(1, 2, fill), Commands(255, 250, fill)})});
    files.push_back(
        {"translate entries" + tag,
         Container({Header(1, 2, fill), Model(1, 3, 1), Typeface(1, 0x0100, 4, fill),
                    Largest(kRoom - 400, [&](size_t n) { return Translates(n, 0, fill); })})});
    files.push_back({"long translations" + tag,
                     Container({Header(1, 2, fill), Model(1, 3, 1), Typeface(1, 0x0100, 4, fill),
                                Translates(256, 250, fill)})});
  }
  // As many width tables as there are records left, every width drawn as a bar, and each
  // used by a font entry of its own.
  std::vector<Bytes> tables{Header(1, 2, 255), Model(1, 3, 1)};
  Bytes typeface = Typeface(0, 0, 0, 255);
  for (size_t first = 4; first <= kMaxRecords; first += 4) {
    for (size_t w = 0; w < kFontEntryWords; ++w) {
      bool width = w >= kFontWidth && w <= kFontWidthBoldItalic;
      size_t table = std::min(first + w - kFontWidth, kMaxRecords);
      Put16(typeface, width ? table : 0xFFFF - w);
    }
  }
  tables.push_back(typeface);
  for (size_t i = 4; i <= kMaxRecords; ++i) tables.push_back(Widths(static_cast<uint8_t>(i)));
  files.push_back({"width tables", Container(tables)});
  // Every kind at once, a hundred small records that each refer to all others.
  std::vector<Bytes> mixed{Header(30, 2, 255)};
  for (size_t i = 1; i < kMaxRecords; ++i) {
    switch (i % 5) {
      case 0:
        mixed.push_back(Model(200, 2, 99));
        break;
      case 1:
        mixed.push_back(Typeface(20, static_cast<uint16_t>(i + 2), 0, 255));
        break;
      case 2:
        mixed.push_back(Widths(static_cast<uint8_t>(i)));
        break;
      case 3:
        mixed.push_back(Translates(100, 2, 255));
        break;
      default:
        mixed.push_back(Commands(255, 1, 255));
    }
  }
  files.push_back({"mixed kinds", Container(mixed)});
  // Table entries that overlap: each record starts inside the one before, or all are one.
  std::vector<uint16_t> back, same, zigzag;
  for (size_t i = 0; i < kMaxRecords; ++i) {
    back.push_back(static_cast<uint16_t>(kPrefixSize + 600 * (i % 2 == 0 ? i : i - 1) + 300));
    same.push_back(static_cast<uint16_t>(kPrefixSize));
    zigzag.push_back(static_cast<uint16_t>(i % 2 == 0 ? kPrefixSize : kRoom - 300));
  }
  back[0] = kPrefixSize;
  files.push_back({"overlapping records", RawTable(kRoom - 300, back, 255)});
  files.push_back({"records at one offset", RawTable(kRoom - 300, same, 255)});
  files.push_back({"records back and forth", RawTable(kRoom - 300, zigzag, 255)});
  // Random bytes behind a table of a hundred records.
  std::mt19937 rng(7);
  for (int round = 0; round < 4; ++round) {
    std::vector<Bytes> records;
    size_t left = kRoom - 300;
    for (size_t i = 0; i < kMaxRecords; ++i) {
      Bytes r(left / (kMaxRecords - i) / (round + 1) + 1);
      for (uint8_t& byte : r) byte = static_cast<uint8_t>(rng());
      left -= r.size();
      records.push_back(r);
    }
    files.push_back({"random records " + std::to_string(round), Container(records)});
  }
  return files;
}

}  // namespace wdc::test
