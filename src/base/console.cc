// Console output through the platform, with CR LF line ends on every host.
#include "base/console.h"

#include <cstring>

namespace wdc {

void Console::writeBytes(const char* bytes, size_t count) {
  while (count > 0) {
    // Flushes only when more bytes wait, so room is at least 1 and each pass makes progress; 25
    // bytes with room for 10 go in as 10, the rest after a flush.
    if (used_ == sizeof(buffer_)) flush();
    size_t room = sizeof(buffer_) - used_;
    size_t n = count < room ? count : room;
    std::memcpy(buffer_ + used_, bytes, n);
    used_ += n;
    bytes += n;
    count -= n;
  }
}

void Console::writeText(const char* text) { writeBytes(text, std::strlen(text)); }

void Console::endLine() { writeBytes("\r\n", 2); }

size_t FormatDecimal(int64_t n, char (&out)[24]) {
  char digits[24];
  size_t len = 0;
  // Negating as unsigned avoids overflow for the smallest int64_t, whose magnitude does not fit
  // the signed type.
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  do {
    digits[len++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) digits[len++] = '-';
  // Digits were gathered from the last: -42 lies as 24- and is turned round. No terminating zero
  // is written, so callers need the returned length.
  for (size_t i = 0; i < len; ++i) out[i] = digits[len - 1 - i];
  return len;
}

void Console::writeFormatted(const char* format, std::initializer_list<FormatArg> args) {
  FillFormat(format, args, [this](const char* bytes, size_t count) { writeBytes(bytes, count); });
}

void Console::printFormatted(const char* format, std::initializer_list<FormatArg> args) {
  writeFormatted(format, args);
  endLine();
}

void Console::printLine(const char* text) {
  writeText(text);
  endLine();
}

void Console::flush() {
  if (used_ > 0) platform_.writeConsole(buffer_, used_);
  used_ = 0;
}

}  // namespace wdc
