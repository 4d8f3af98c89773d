// The differences between two compiled drivers: what is the same thing in both is matched
// (models and typefaces by name, tables by content and then by what uses them, font commands
// by their bytes) and then compared field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader/driver_image.h"

namespace wdc::reader {

struct Change {
  enum class Type { kChanged, kRemoved, kAdded, kMoved };
  Type type = Type::kChanged;
  std::string what;       // the thing: "typeface \"Sans\"", "commands", "font command \"<27>P\""
  std::string field;      // a field of it ("font 1 / HEIGHT"), or empty for the whole thing
  std::string from;       // the value in the first driver (changed, removed)
  std::string to;         // the value in the second driver (changed, added)
  std::string fromPlace;  // where the thing is in the first driver: "record 4", "command 23"
  std::string toPlace;    // where it is in the second
};

// Empty when the files are byte for byte the same; else at least one change.
std::vector<Change> DiffDrivers(const Driver& a, const std::vector<uint8_t>& bytesA,
                                const Driver& b, const std::vector<uint8_t>& bytesB);

// One line: "~ what / field: from -> to", "- what (record 4)", "+ what (record 5)",
// "- what / field: from", "+ what / field: to", "> what: moved from record 4 to record 6".
std::string FormatChange(const Change& change);

// The changes as a JSON array, for other tools.
std::string ChangesJson(const std::vector<Change>& changes);

}  // namespace wdc::reader
