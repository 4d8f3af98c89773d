// Console output: lines ended by CR LF, formatted with the two conversions %s and %d.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "base/limits.h"
#include "platform/platform.h"

namespace wdc {

// One argument of a format: a text for %s or a number for %d.
struct FormatArg {
  FormatArg(const char* t) : text(t) {}  // NOLINT: implicit by design
  FormatArg(int64_t n) : number(n), isNumber(true) {}
  FormatArg(int n) : number(n), isNumber(true) {}
  const char* text = "";
  int64_t number = 0;
  bool isNumber = false;
};

// Writes `n` in decimal into `out`; returns the number of characters.
size_t FormatDecimal(int64_t n, char (&out)[24]);

// Fills `format` with `args`, handing each piece to `write(bytes, count)`: a text for %s, a
// number for %d, missing arguments as nothing; the text of an argument is never a format.
template <typename Write>
void FillFormat(const char* format, std::initializer_list<FormatArg> args, Write&& write) {
  const FormatArg* next = args.begin();
  const char* literal = format;
  const char* p = format;
  while (*p != 0) {
    if (p[0] != '%' || (p[1] != 's' && p[1] != 'd')) {
      ++p;
      continue;
    }
    write(literal, static_cast<size_t>(p - literal));
    if (next != args.end()) {
      if (next->isNumber) {
        char digits[24];
        write(digits, FormatDecimal(next->number, digits));
      } else {
        const char* t = next->text;
        size_t n = 0;
        while (t[n] != 0) ++n;
        write(t, n);
      }
      ++next;
    }
    p += 2;
    literal = p;
  }
  write(literal, static_cast<size_t>(p - literal));
}

// Buffers standard output and hands it to the platform in large pieces.
class Console {
 public:
  explicit Console(Platform& platform) : platform_(platform) {}
  ~Console() { flush(); }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void printLine(const char* text);
  void printFormatted(const char* format, std::initializer_list<FormatArg> args);
  // Writes a format without a line end; the text of an argument is never read as a format.
  void writeFormatted(const char* format, std::initializer_list<FormatArg> args);
  void writeText(const char* text);
  void writeBytes(const char* bytes, size_t count);
  void endLine();
  void flush();

 private:
  // The fields behind the buffer, on the page of what follows: a quiet run touches no other.
  char buffer_[limits::kConsoleBufferSize];
  Platform& platform_;
  size_t used_ = 0;
};

}  // namespace wdc
