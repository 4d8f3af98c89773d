// Where the keyword, the argument and the rest of a statement lie within its line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "source/source_reader.h"

namespace wdc::lint {

// Offsets are 0-based byte positions in the line, as the statement splitter walks it.
struct StatementParts {
  uint32_t keywordBegin = 0, keywordEnd = 0;
  // For a quoted argument, the text between the quotes (the closing quote excluded).
  uint32_t argumentBegin = 0, argumentEnd = 0;
  bool quoted = false;
  bool closed = false;  // a quoted argument found its closing quote
  // The first byte after the argument that is not a blank; the line's end when none.
  uint32_t restBegin = 0;
  uint32_t lineEnd = 0;

  bool hasKeyword() const { return keywordEnd > keywordBegin; }
  bool hasRest() const { return restBegin < lineEnd; }
};

// The parts of the statement the reader split last, from the places it recorded; the rest
// of the line is read from its current line, which must not be cut by a scanner yet.
StatementParts PartsOf(const SourceReader& reader);

// The offset in the line of byte `index` of the argument as the splitter stored it (a
// quoted argument drops the backslashes that escape a character).
uint32_t ArgumentOffset(const char* line, const StatementParts& parts, size_t index);

}  // namespace wdc::lint
