// Layout of a compiled driver, shared by the writer and every reader of compiled drivers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdc::format {

// Container: a 4-byte prefix (table offset T, table size), the records back to back, then
// the record table of N + 1 offsets (records 1 to N, then T). All integers are 16-bit
// little-endian.
inline constexpr size_t kPrefixSize = 4;
inline constexpr size_t kRecordBufferSize = 1024;
inline constexpr size_t kMaxRecords = 100;
inline constexpr uint32_t kMaxFileOffset = 0xFFFF;
inline constexpr size_t kMaxTableEntries = kMaxRecords + 1;
inline constexpr size_t kMaxTableSize = 2 * kMaxTableEntries;
// No driver is longer: the table starts at a 16-bit offset and holds at most 101 entries.
inline constexpr size_t kMaxDriverFileSize = kMaxFileOffset + kMaxTableSize;

// Header record (record 1).
inline constexpr char kMagic[6] = {'W', 'D', 'R', '0', '5', 0};
inline constexpr size_t kMagicSize = 6;
// Whether bytes begin as every compiled driver does: the prefix, then the header's magic.
// No driver source does, for a source holds no zero byte.
inline bool StartsAsCompiledDriver(const unsigned char* bytes, size_t size) {
  if (size < kPrefixSize + kMagicSize) return false;
  for (size_t i = 0; i < kMagicSize; ++i) {
    if (bytes[kPrefixSize + i] != static_cast<unsigned char>(kMagic[i])) return false;
  }
  return true;
}
inline constexpr size_t kHeaderFlagsOffset = 6;
inline constexpr size_t kHeaderModelCountOffset = 8;
inline constexpr size_t kHeaderFieldsSize = 10;
inline constexpr size_t kModelEntrySize = 26;
inline constexpr size_t kModelNameSize = 24;
// One model entry of the header: the record number of its MODEL block, then the name,
// zero-padded, without a terminator when it fills the field.
struct ModelEntry {
  uint16_t recordNumber;
  char name[kModelNameSize];
};
inline constexpr uint16_t kGlobalUseDyl = 0x0001;
inline constexpr uint16_t kGlobalHpPclCompatible = 0x0002;
inline constexpr size_t kMaxModelEntries =
    (kRecordBufferSize - kHeaderFieldsSize) / kModelEntrySize;

// Commands record: a count byte, then length-prefixed commands, then two zero bytes.
inline constexpr int kStandardCommandSlots = 22;
inline constexpr size_t kCommandsTrailerSize = 2;
// The last standard slot has no keyword and stays empty; font commands follow it.
inline constexpr int kUnusedCommandSlot = kStandardCommandSlots - 1;
inline constexpr int kFirstFontCommand = kStandardCommandSlots;

// Model record.
inline constexpr size_t kModelMinX = 0;
inline constexpr size_t kModelMinY = 2;
inline constexpr size_t kModelSkipX = 4;
inline constexpr size_t kModelSkipY = 6;
inline constexpr size_t kModelFlags = 8;
inline constexpr size_t kModelTypefaceCount = 10;
inline constexpr size_t kModelTypefaces = 12;
inline constexpr uint16_t kModelLandscapeAvailable = 0x0001;
inline constexpr uint16_t kModelMinXIsDotsPerInch = 0x0004;
inline constexpr uint16_t kTypefaceNotFound = 0xFFFF;

// Typeface record and its font entries.
inline constexpr size_t kTypefaceNameSize = 20;
inline constexpr int kTypefaceClassCount = 64;
inline constexpr size_t kTypefaceClass = 20;
inline constexpr size_t kTypefaceFlags = 22;
inline constexpr size_t kTypefaceTranslate = 24;
inline constexpr size_t kTypefaceSizeCount = 26;
inline constexpr size_t kTypefaceFontEntries = 28;
inline constexpr size_t kFontEntryWords = 9;
inline constexpr size_t kFontEntrySize = 2 * kFontEntryWords;
inline constexpr size_t kMaxFontEntries =
    (kRecordBufferSize - kTypefaceFontEntries) / kFontEntrySize;
inline constexpr uint16_t kTypefaceProportional = 0x0001;
inline constexpr uint16_t kTypefaceScaled = 0x0002;
inline constexpr uint16_t kTypefaceSerif = 0x0004;
inline constexpr uint16_t kTypefaceMultipleWidthTables = 0x0008;

// Word positions within a font entry.
enum FontField : size_t {
  kFontHeight = 0,
  kFontHeightMax = 1,
  kFontHeightDelta = 2,
  kFontWidthScale = 3,
  kFontWidth = 4,
  kFontWidthItalic = 5,
  kFontWidthBold = 6,
  kFontWidthBoldItalic = 7,
  kFontCommand = 8,
};
inline constexpr uint16_t kFontStartHeight = 240;
inline constexpr uint16_t kFontStartWidth = 1;

// Width table record: 256 delta-coded widths.
inline constexpr size_t kWidthTableSize = 256;

// Translate table record: an entry count, then entries (L, code, L - 1 output bytes).
inline constexpr size_t kTranslateEntries = 2;

inline uint16_t getU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void putU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace wdc::format
