// Command-line flags: switches, string flags and positional words, from one folded text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdc {

// A value taken from the command line: a piece of the command-line text it was parsed from.
struct FlagValue {
  const char* text = nullptr;
  size_t length = 0;
};

// The values of a string flag, or the positional words.
struct ValueSlot {
  uint16_t count = 0;
  uint16_t capacity = 0;
  FlagValue* values = nullptr;
};

// The result of one declared flag: a switch result for "!", a slot for "*".
struct FlagResult {
  uint16_t* switchResult = nullptr;
  ValueSlot* slot = nullptr;
};

// Parses `commandLine` (`length` bytes, already folded) against `declaration` such as
// "H!,Q!,O*". `work` is scratch space of `length` bytes. Returns 0, -1 (malformed
// declaration), -2 (a word that does not fit) or -6 (a slot is full).
int ParseFlags(const char* commandLine, size_t length, char* work, const char* declaration,
               const FlagResult* results, size_t resultCount, ValueSlot* positional);

}  // namespace wdc
