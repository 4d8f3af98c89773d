// A compiled driver read back into records, each decoded as the kind its structure shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "output/format_names.h"
#include "output/format_rules.h"
#include "output/record_format.h"

namespace wdc::reader {

enum class Kind { kUnknown, kHeader, kCommands, kModel, kTypeface, kWidths, kTranslates };

// "header", "commands", "model", "typeface", "width table", "translate table", "unknown".
const char* KindName(Kind kind);

// One finding about a file: `record` is 0 for the container itself.
struct Problem {
  int record = 0;
  uint32_t offset = 0;
  std::string text;
};

struct ModelEntry {
  uint16_t record = 0;
  std::string name;    // the name field up to its first zero byte
  bool padded = true;  // nothing but zero bytes after the name
};

struct HeaderBody {
  std::string magic;  // the six bytes as stored
  uint16_t flags = 0;
  std::vector<ModelEntry> models;
};

struct CommandsBody {
  unsigned count = 0;                 // the count byte
  std::vector<std::string> commands;  // 0 to 21 standard slots, 22 and up font commands
};

struct ModelBody {
  uint16_t minX = 0, minY = 0, skipX = 0, skipY = 0, flags = 0;
  std::vector<uint16_t> typefaces;
};

struct FontEntry {
  uint16_t word[format::kFontEntryWords] = {};
  // True when the width words hold record numbers, false when they hold numeric widths;
  // an entry whose words mix both is neither and keeps `mixed`.
  bool tables = false;
  bool mixed = false;
};

struct TypefaceBody {
  std::string name;  // the name field up to its first zero byte
  uint16_t typefaceClass = 0, flags = 0, translate = 0, sizeCount = 0;
  std::vector<FontEntry> fonts;
};

struct WidthsBody {
  std::array<uint8_t, format::kWidthTableSize> widths{};  // plain widths, the delta coding undone
};

struct TranslateEntry {
  uint8_t code = 0;
  std::string output;
};

struct TranslatesBody {
  std::vector<TranslateEntry> entries;
};

struct Record {
  int number = 0;
  uint32_t offset = 0;
  uint32_t length = 0;
  bool readable = false;  // the table gives it a place inside the file
  std::vector<uint8_t> bytes;
  Kind kind = Kind::kUnknown;
  std::string fault;  // why the header record does not decode, when it does not
  HeaderBody header;
  CommandsBody commands;
  ModelBody model;
  TypefaceBody typeface;
  WidthsBody widths;
  TranslatesBody translates;
};

struct Driver {
  size_t fileSize = 0;
  uint16_t tableOffset = 0;
  uint16_t tableSize = 0;
  std::vector<uint16_t> table;  // the entries that lie inside the file
  std::vector<Record> records;  // records[i] is record number i + 1
  std::vector<Problem> problems;

  // Record number n, or nullptr when there is none.
  const Record* record(int n) const;
  // The kind of record n; kUnknown for a number outside the table.
  Kind kindOf(int n) const;
  // The first commands record, or nullptr.
  const Record* commands() const;
};

// Reads a whole file. Never fails: whatever does not fit is a problem of the result. The work
// and the result are bounded by the file: at most 100 records are read, records that overlap
// are not read twice, and at most kMaxProblemsPerRecord problems are kept for each record.
inline constexpr size_t kMaxProblemsPerRecord = 32;
Driver ReadDriver(const uint8_t* data, size_t size);
inline Driver ReadDriver(const std::vector<uint8_t>& bytes) {
  return ReadDriver(bytes.data(), bytes.size());
}

// The typeface class name of a class number below kTypefaceClassCount, as TYPE lines spell it.
inline const char* TypefaceClassName(int typefaceClass) {
  return format::kTypefaceClassNames[typefaceClass];
}

// Size count of one font entry, as the compiler sums it into its typeface.
inline uint16_t FontSizeCount(const FontEntry& font) {
  return format::FontSizeCount(font.word[format::kFontHeight], font.word[format::kFontHeightMax],
                               font.word[format::kFontHeightDelta]);
}

}  // namespace wdc::reader
