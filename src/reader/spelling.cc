// Source spellings of byte strings: what needs an escape, a backslash or quotes, and where.
#include "reader/spelling.h"

#include "base/chars.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

constexpr unsigned char kCtrlZ = 0x1A;

// Bytes no line can hold: the zero byte ends the text, CR and LF end the line, and Ctrl-Z
// ends it after the keyword.
bool EndsLine(unsigned char b) { return b == 0 || b == 0x0A || b == 0x0D || b == kCtrlZ; }

// Whether an unquoted word keeps `b`: no blank, nothing the fold changes, no double quote
// that would open a quoted argument, and no "!" unless a double quote stands before it on
// the line (the comment rule).
bool UnquotedKeeps(unsigned char b, bool first, bool quoteSeen) {
  if (EndsLine(b) || isBlank(b) || foldByte(b) != b) return false;
  if (b == '"') return !first;
  if (b == '!') return quoteSeen;
  return true;
}

bool IsControl(unsigned char b) { return b < 0x20 || b == 0x7F; }

// Whether `b` must be written as a byte escape in a string whose escapes are decoded.
bool NeedsEscape(unsigned char b, ControlBytes controls) {
  return EndsLine(b) || b == '<' || (controls == ControlBytes::kEscaped && IsControl(b));
}

}  // namespace

std::string ShortestEscape(uint8_t byte) {
  // An escape without digits reads as -1, and negative numbers keep their low 8 bits.
  if (byte == 255) return "<>";
  if (byte >= 247) return "<-" + std::to_string(256 - byte) + ">";
  return "<" + std::to_string(byte) + ">";
}

std::optional<Spelling> SpellName(const std::string& bytes) {
  std::string plain;
  bool unquoted = !bytes.empty();
  bool quoteSeen = false;
  for (unsigned char b : ByteView(bytes)) {
    if (EndsLine(b)) return std::nullopt;
    if (!UnquotedKeeps(b, plain.empty(), quoteSeen)) unquoted = false;
    quoteSeen = quoteSeen || b == '"';
    plain += static_cast<char>(b);
  }
  if (unquoted) return Spelling{plain, false};
  std::string quoted = "\"";
  for (unsigned char b : ByteView(bytes)) {
    if (b == '"' || b == '\\') quoted += '\\';
    quoted += static_cast<char>(b);
  }
  return Spelling{quoted + "\"", true};
}

Spelling SpellEscaped(const std::string& bytes, ControlBytes controls) {
  if (bytes.empty()) return Spelling{"\"\"", true};
  std::string plain;
  bool quoteSeen = false;
  for (unsigned char b : ByteView(bytes)) {
    if (!NeedsEscape(b, controls) && UnquotedKeeps(b, plain.empty(), quoteSeen)) {
      quoteSeen = quoteSeen || b == '"';
      plain += static_cast<char>(b);
    } else {
      plain += ShortestEscape(b);
    }
  }
  std::string quoted = "\"";
  for (unsigned char b : ByteView(bytes)) {
    if (NeedsEscape(b, controls)) {
      quoted += ShortestEscape(b);
    } else {
      if (b == '"' || b == '\\') quoted += '\\';
      quoted += static_cast<char>(b);
    }
  }
  quoted += '"';
  if (plain.size() <= quoted.size()) return Spelling{plain, false};
  return Spelling{quoted, true};
}

std::string SpellTranslation(const std::string& bytes, ControlBytes controls) {
  // The string runs to the next double quote, and nothing but escapes is decoded in it.
  std::string text;
  for (unsigned char b : ByteView(bytes)) {
    if (NeedsEscape(b, controls) || b == '"') {
      text += ShortestEscape(b);
    } else {
      text += static_cast<char>(b);
    }
  }
  return text;
}

std::optional<std::string> StatementLine(size_t indent, const std::string& keyword,
                                         const Spelling& argument) {
  std::string body = keyword;
  if (!argument.text.empty()) body += " " + argument.text;
  if (indent + body.size() <= kMaxLine) return std::string(indent, ' ') + body;
  if (body.size() <= kMaxLine) return body;
  if (argument.quoted && body.size() - 1 <= kMaxLine) return body.substr(0, body.size() - 1);
  return std::nullopt;
}

}  // namespace wdc::reader
