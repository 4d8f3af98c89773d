// Number readers and the byte-escape decoder.
#include "source/values.h"

#include <cstring>

#include "base/chars.h"
#include "base/diagnostics.h"
#include "base/messages.h"
#include "base/status.h"
#include "source/walk_observer.h"

namespace wdc {
namespace {

int digitValue(unsigned char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16) {
    unsigned char f = foldByte(c);
    if (f >= 'A' && f <= 'F') return f - 'A' + 10;
  }
  return -1;
}

}  // namespace

int parseUnsigned(const char* text, int base, uint16_t* value) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  if (digitValue(*p, base) < 0) return status::kNotFound;
  uint32_t v = 0;
  for (int d; (d = digitValue(*p, base)) >= 0; ++p) {
    v = v * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    if (v > 0xFFFF) return status::kOutOfRange;
  }
  *value = static_cast<uint16_t>(v);
  return status::kOk;
}

int parseSigned(const char* text, int16_t* value) {
  bool negative = false;
  if (*text == '-' || *text == '+') {
    negative = *text == '-';
    ++text;
  }
  uint16_t magnitude = 0;
  int s = parseUnsigned(text, 10, &magnitude);
  if (s != status::kOk) return s;
  if (magnitude > (negative ? 32768u : 32767u)) return status::kOutOfRange;
  *value = static_cast<int16_t>(negative ? -static_cast<int32_t>(magnitude) : magnitude);
  return status::kOk;
}

int parseByteValue(const char* text) {
  // The common case, at most three digits and no sign, without the general readers.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  auto digit = [](unsigned char c) { return static_cast<unsigned>(c - '0'); };
  if (digit(p[0]) < 10) {
    unsigned v = digit(p[0]);
    if (digit(p[1]) >= 10) return static_cast<int>(v);
    v = v * 10 + digit(p[1]);
    if (digit(p[2]) >= 10) return static_cast<int>(v);
    v = v * 10 + digit(p[2]);
    if (digit(p[3]) >= 10) return v > 255 ? status::kOutOfRange : static_cast<int>(v);
  }
  int16_t v = 0;
  int s = parseSigned(text, &v);
  if (s != status::kOk) return s;
  if (v > 255) return status::kOutOfRange;
  return v;
}

int decodeEscapes(char* text, Diagnostics& diagnostics, WalkObserver* observer) {
  char* out = text;
  const char* in = text;
  for (;;) {
    char c = *in;
    if (c == '<') {
      const char* close = std::strchr(in + 1, '>');
      if (close == nullptr) {
        diagnostics.report(msg::kMissingTerminator);
        return 0;
      }
      // The number reader stops at the '>', which is no digit. An escape it cannot read is
      // not reported: its status, a small negative number, becomes a byte by its low eight
      // bits like any negative value, so "<>" and "<x>" give 0xFF (no digit), "<300>" gives
      // 0xFA (out of range) and "<-3>" gives 0xFD.
      int value = parseByteValue(in + 1);
      if (observer != nullptr && value < 0) {
        // `out` never passes `in`: the place in the text as it was is `in`'s.
        LineSpan span{static_cast<uint16_t>(in - text), static_cast<uint16_t>(close + 1 - text)};
        observer->decisionTaken(Decision::kEscapeOutOfRange, span);
      }
      *out++ = static_cast<char>(value & 0xFF);
      in = close + 1;
      continue;
    }
    *out = c;
    if (c == 0) break;
    ++out;
    ++in;
  }
  return static_cast<int>(out - text);
}

}  // namespace wdc
