// Console output through the platform, with CR LF line ends on every host.
#include "base/console.h"

#include <cstring>

namespace wdc {

void Console::writeBytes(const char* bytes, size_t count) {
  while (count > 0) {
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

void Console::writeNumber(int64_t n) {
  char digits[24];
  size_t len = 0;
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  do {
    digits[len++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) digits[len++] = '-';
  char out[24];
  for (size_t i = 0; i < len; ++i) out[i] = digits[len - 1 - i];
  writeBytes(out, len);
}

void Console::writeFormatted(const char* format, std::initializer_list<FormatArg> args) {
  const FormatArg* next = args.begin();
  const char* literal = format;
  const char* p = format;
  while (*p != 0) {
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
      writeBytes(literal, static_cast<size_t>(p - literal));
      if (next != args.end()) {
        if (next->isNumber) {
          writeNumber(next->number);
        } else {
          writeText(next->text);
        }
        ++next;
      }
      p += 2;
      literal = p;
    } else {
      ++p;
    }
  }
  writeBytes(literal, static_cast<size_t>(p - literal));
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
