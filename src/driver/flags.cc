// The flag parser: each declared flag takes its words from a working copy, in declaration
// order; the words left over are the positional arguments.
#include "driver/flags.h"

#include <cstring>

#include "base/chars.h"
#include "base/status.h"

namespace wdc {
namespace {

// ParseFlags runs HandleWords once for each declared flag and a last time for the positional
// words. Each pass blanks the words it takes in `work`, so later passes no longer see them, while
// values point into the untouched command line at the same offsets. That text must therefore
// outlive the results. An error stops the parse and leaves the results set so far.
constexpr char kTaken = ' ';

int AddValue(ValueSlot* slot, const char* text, size_t length) {
  if (slot->count == slot->capacity) return status::kOutOfRange;
  slot->values[slot->count++] = FlagValue{text, length};
  return status::kOk;
}

// Handles one flag (`letter` and `kind`), or the positional words when `letter` is 0.
int HandleWords(const char* original, char* work, size_t length, char letter, char kind,
                const FlagResult* result, ValueSlot* positional) {
  bool handlingPositional = letter == 0;
  if (handlingPositional) {
    positional->count = 0;
  } else if (kind == '!') {
    *result->switchResult = 0;
  } else {
    result->slot->count = 0;
  }

  size_t i = 0;
  while (i < length) {
    if (isBlank(static_cast<unsigned char>(work[i]))) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < length && !isBlank(static_cast<unsigned char>(work[i]))) ++i;
    size_t end = i;

    if (work[start] == '-') {
      // Every declared flag has had its pass by now, so a word still starting with '-' is
      // undeclared or a lone "-".
      if (handlingPositional) return status::kNothingLeft;
      if (end - start < 2 || work[start + 1] != letter) continue;
      if (kind == '!') {
        *result->switchResult = 1;
        // A switch takes no value: "-H" passes, "-HX" fails with the switch already set to 1.
        if (end - start != 2) return status::kNothingLeft;
        work[start] = work[start + 1] = kTaken;
      } else {
        // "-OAB" stores "AB" and "-O" alone an empty value; a repeated flag adds values until its
        // slot is full.
        int s = AddValue(result->slot, original + start + 2, end - start - 2);
        if (s != status::kOk) return s;
        std::memset(work + start, kTaken, end - start);
      }
    } else if (handlingPositional) {
      int s = AddValue(positional, original + start, end - start);
      if (s != status::kOk) return s;
      std::memset(work + start, kTaken, end - start);
    }
  }
  return status::kOk;
}

}  // namespace

int ParseFlags(const char* commandLine, size_t length, char* work, const char* declaration,
               const FlagResult* results, size_t resultCount, ValueSlot* positional) {
  std::memcpy(work, commandLine, length);
  const char* d = declaration;
  size_t flag = 0;
  while (*d != 0) {
    char letter = d[0];
    if (!isLetter(static_cast<unsigned char>(letter))) return status::kNotFound;
    char kind = d[1];
    // Testing `flag` here keeps results[flag] within the array.
    if ((kind != '!' && kind != '*') || flag >= resultCount) return status::kNotFound;
    int s = HandleWords(commandLine, work, length, letter, kind, &results[flag], positional);
    if (s != status::kOk) return s;
    ++flag;
    d += 2;
    // The comma is optional, so "H!Q!" reads like "H!,Q!".
    if (*d == ',') ++d;
  }
  return HandleWords(commandLine, work, length, 0, 0, nullptr, positional);
}

}  // namespace wdc
