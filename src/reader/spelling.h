// Spellings of byte strings in driver sources that the line reader, the comment rule, the
// statement splitter and the escape decoder turn back into exactly those bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wdc::reader {

// The longest line the line reader keeps whole.
inline constexpr size_t kMaxLine = 256;

struct Spelling {
  std::string text;
  bool quoted = false;  // ends in a closing double quote that may be left off at a line end
};

// The shortest byte escape for one byte ("<>" for 255, "<-2>" for 254, "<27>" for 27).
std::string ShortestEscape(uint8_t byte);

// An argument that is taken as it stands (names): none when a byte can never be spelled.
std::optional<Spelling> SpellName(const std::string& bytes);

// How bytes below 32 and 127 are written where a byte escape would also do.
enum class ControlBytes {
  kLiteral,  // as themselves: the shortest spelling
  kEscaped,  // as byte escapes, so that the source reads in any editor
};

// An argument whose byte escapes are decoded (commands): the shortest spelling.
Spelling SpellEscaped(const std::string& bytes, ControlBytes controls = ControlBytes::kLiteral);

// The text of a translation string between its double quotes, byte escapes decoded.
std::string SpellTranslation(const std::string& bytes,
                             ControlBytes controls = ControlBytes::kLiteral);

// A statement line: `indent` blanks, the keyword, a blank and the argument. The indent and
// then the closing double quote are given up when the line would not fit; none when even
// that is too long.
std::optional<std::string> StatementLine(size_t indent, const std::string& keyword,
                                         const Spelling& argument);

}  // namespace wdc::reader
