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
  void writeNumber(int64_t n);

  Platform& platform_;
  char buffer_[limits::kConsoleBufferSize];
  size_t used_ = 0;
};

}  // namespace wdc
