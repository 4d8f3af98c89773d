// The readable listing of a compiled driver, as a tree that the dump prints and diff compares.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reader/driver_image.h"

namespace wdc::reader {

struct Node {
  std::string key;
  std::string value;
  // Where records sit in the file rather than what they hold: left out of comparisons.
  bool layout = false;
  // Printed after the key but never compared: where a record sits.
  std::string note;
  // Children printed side by side as key:value pairs (the widths of a table).
  bool packed = false;
  std::vector<Node> children;
};

// How a listing names what a record refers to.
struct References {
  std::function<std::string(uint16_t record)> record;
  std::function<std::string(uint16_t command)> command;
};

// References by number, with the kind and name of the record or the bytes of the command:
// "record 3 (width table)", "22 \"<27>(s1P\"".
References NumberedReferences(const Driver& d);

// One record, field by field.
Node RecordNode(const Driver& d, const Record& r, const References& refs);

// The whole driver: prefix, record table, every record field by field, then the problems.
Node ListDriver(const Driver& driver);

// The listing as indented text, one field per line, each line ended by LF.
std::string FormatListing(const Node& root);

// Bytes in the escape notation of driver sources, between double quotes: printable ASCII
// stands for itself, every other byte (and '<' and '"') is a decimal escape.
std::string EscapeBytes(const std::string& bytes);

// A flags word in hex with the names of its known bits.
std::string FlagsText(uint16_t flags, const char* const names[16]);

extern const char* const kGlobalFlagNames[16];
extern const char* const kModelFlagNames[16];
extern const char* const kTypefaceFlagNames[16];

}  // namespace wdc::reader
