// Builders for the bytes of expected compiled drivers and for source texts.
#include "e2e/driver_bytes.h"

namespace wdc::test {

// Builds expected driver bytes from small pieces: 16-bit numbers go low byte first, and cat joins
// the parts. The record builders return single records that know nothing of their position;
// driverFile places them back to back and derives the offsets from their sizes, so records must be
// passed in file order. The functions share no state and return new values.
Bytes u16(unsigned value) {
  return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF)};
}

Bytes zeros(size_t count) { return Bytes(count, 0); }

Bytes text(std::string_view chars) { return Bytes(chars.begin(), chars.end()); }

// Text longer than the field is cut: a 24-character model name fills its field exactly, a 25th
// character would be lost.
Bytes field(std::string_view chars, size_t width) {
  Bytes out = text(chars.substr(0, width));
  out.resize(width, 0);
  return out;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes lengthPrefixed(const Bytes& bytes) {
  Bytes out{static_cast<uint8_t>(bytes.size())};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

// A single empty header of 10 bytes gives offsets 4 and 14: the file starts with 14, 0, 4, 0
// (table position, table size) and ends with 4, 0, 14, 0.
Bytes driverFile(const std::vector<Bytes>& records) {
  Bytes body;
  Bytes table;
  unsigned offset = 4;
  for (const Bytes& record : records) {
    table = cat({table, u16(offset)});
    body = cat({body, record});
    offset += static_cast<unsigned>(record.size());
  }
  // The extra entry is the end of the last record, so n records have n + 1 entries and a record's
  // size is the difference of two neighbours.
  table = cat({table, u16(offset)});
  return cat({u16(offset), u16(static_cast<unsigned>(table.size())), body, table});
}

Bytes headerRecord(uint16_t flags, const std::vector<ModelName>& models) {
  Bytes out = cat({text("WDR05"), zeros(1), u16(flags), u16(static_cast<unsigned>(models.size()))});
  for (const ModelName& model : models) out = cat({out, u16(model.record), field(model.name, 24)});
  return out;
}

// A missing slot still takes a zero length byte, which keeps later slots in position; with no
// commands the record is 1 + 22 + 2 = 25 bytes.
Bytes commandsRecord(const std::map<int, Bytes>& slots, const std::vector<Bytes>& fontCommands) {
  Bytes out{static_cast<uint8_t>(22 + fontCommands.size())};
  for (int slot = 0; slot < 22; ++slot) {
    auto it = slots.find(slot);
    out = cat({out, lengthPrefixed(it == slots.end() ? Bytes{} : it->second)});
  }
  for (const Bytes& command : fontCommands) out = cat({out, lengthPrefixed(command)});
  return cat({out, zeros(2)});
}

Bytes modelRecord(uint16_t minX, uint16_t minY, uint16_t skipX, uint16_t skipY, uint16_t flags,
                  const std::vector<uint16_t>& typefaces) {
  Bytes out = cat({u16(minX), u16(minY), u16(skipX), u16(skipY), u16(flags),
                   u16(static_cast<unsigned>(typefaces.size()))});
  for (uint16_t typeface : typefaces) out = cat({out, u16(typeface)});
  return out;
}

Bytes fontEntry(const Font& font) {
  return cat({u16(font.height), u16(font.heightMax), u16(font.heightDelta), u16(font.widthScale),
              u16(font.width), u16(font.italic.value_or(font.width)),
              u16(font.bold.value_or(font.width)), u16(font.boldItalic.value_or(font.width)),
              u16(font.command)});
}

// Setting sizeCount changes the stored count but not the number of font entries written.
Bytes typefaceRecord(const Typeface& typeface) {
  Bytes out = cat({field(typeface.name, 20), u16(typeface.typeClass), u16(typeface.flags),
                   u16(typeface.translate),
                   u16(typeface.sizeCount.value_or(static_cast<uint16_t>(typeface.fonts.size())))});
  for (const Font& font : typeface.fonts) out = cat({out, fontEntry(font)});
  return out;
}

// Widths are first placed by byte, so pairs may come in any order and the last one for a byte
// wins. Bytes must lie in 0 to 255 to stay inside plain.
Bytes widthTable(const std::vector<std::pair<int, int>>& widths) {
  uint8_t plain[256] = {};
  for (auto [byte, width] : widths) plain[byte] = static_cast<uint8_t>(width);
  Bytes out(256);
  out[0] = plain[0];
  for (size_t n = 1; n < 256; ++n) out[n] = static_cast<uint8_t>(plain[n] - plain[n - 1]);
  return out;
}

Bytes translateRecord(const std::vector<Translation>& entries) {
  Bytes out = u16(static_cast<unsigned>(entries.size()));
  for (const Translation& entry : entries) {
    // The length counts the code byte too: an output of 2 bytes is stored with length 3.
    out =
        cat({out, Bytes{static_cast<uint8_t>(entry.output.size() + 1), entry.code}, entry.output});
  }
  return out;
}

std::string lines(const std::vector<std::string>& sourceLines) {
  std::string out;
  for (const std::string& line : sourceLines) out += line + "\r\n";
  return out;
}

std::string err(long line, std::string_view message) {
  return "Error PRN.WD " + std::to_string(line) + ": " + std::string(message);
}

std::string repeat(std::string_view chars, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += chars;
  return out;
}

}  // namespace wdc::test
