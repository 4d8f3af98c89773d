// Builders for the bytes of expected compiled drivers and for source texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wdc::test {

using Bytes = std::vector<uint8_t>;

// Plain pieces.
Bytes u16(unsigned value);
Bytes zeros(size_t count);
Bytes text(std::string_view chars);
// The text padded with zero bytes to `width` (no terminator when it fills the field).
Bytes field(std::string_view chars, size_t width);
Bytes cat(std::initializer_list<Bytes> parts);
Bytes lengthPrefixed(const Bytes& bytes);

// The whole file: prefix, the records back to back, and the record table.
Bytes driverFile(const std::vector<Bytes>& records);

struct ModelName {
  uint16_t record;
  std::string name;
};
Bytes headerRecord(uint16_t flags, const std::vector<ModelName>& models);

// Standard command slots by number (missing slots are empty), then the font commands.
Bytes commandsRecord(const std::map<int, Bytes>& slots,
                     const std::vector<Bytes>& fontCommands = {});

Bytes modelRecord(uint16_t minX, uint16_t minY, uint16_t skipX, uint16_t skipY, uint16_t flags,
                  const std::vector<uint16_t>& typefaces);

// One font entry; the three style widths left unset take the plain width.
struct Font {
  uint16_t height = 240;
  uint16_t heightMax = 0;
  uint16_t heightDelta = 0;
  uint16_t widthScale = 0;
  uint16_t width = 1;
  std::optional<uint16_t> italic;
  std::optional<uint16_t> bold;
  std::optional<uint16_t> boldItalic;
  uint16_t command = 0;
};
Bytes fontEntry(const Font& font);

// A typeface record; the size count defaults to one per font entry.
struct Typeface {
  std::string name;
  uint16_t typeClass = 0;
  uint16_t flags = 0;
  uint16_t translate = 0;
  std::optional<uint16_t> sizeCount;
  std::vector<Font> fonts;
};
Bytes typefaceRecord(const Typeface& typeface);

// The delta-coded table of 256 widths; bytes not listed have width 0.
Bytes widthTable(const std::vector<std::pair<int, int>>& widths);

struct Translation {
  uint8_t code;
  Bytes output;
};
Bytes translateRecord(const std::vector<Translation>& entries);

// Source text: every line followed by CR LF.
std::string lines(const std::vector<std::string>& sourceLines);
// The console line of an error in PRN.WD.
std::string err(long line, std::string_view message);
// `count` copies of `chars`.
std::string repeat(std::string_view chars, size_t count);

}  // namespace wdc::test
