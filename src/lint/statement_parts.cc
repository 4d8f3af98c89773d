// The parts of a statement from the places the reader recorded as it split the line.
#include "lint/statement_parts.h"

#include "base/chars.h"

namespace wdc::lint {

StatementParts PartsOf(const SourceReader& reader) {
  const SourceReader::Spans& s = reader.spans();
  StatementParts parts;
  parts.keywordBegin = s.keywordStart;
  parts.keywordEnd = s.keywordEnd;
  parts.quoted = s.quoted;
  parts.closed = s.quoted && s.closed;
  parts.argumentBegin = s.quoted ? s.argumentStart + 1u : s.argumentStart;
  // Without a closing quote there is no byte to leave out.
  parts.argumentEnd = parts.closed ? s.argumentEnd - 1u : s.argumentEnd;
  const char* line = reader.lineText();
  // Starts from the recorded end, which lies past a closing quote; `parts.argumentEnd` would make
  // that quote the rest.
  const char* p = skipBlanks(line + s.argumentEnd);
  parts.restBegin = static_cast<uint32_t>(p - line);
  while (*p != 0) ++p;
  parts.lineEnd = static_cast<uint32_t>(p - line);
  return parts;
}

uint32_t ArgumentOffset(const char* line, const StatementParts& parts, size_t index) {
  uint32_t at = parts.argumentBegin;
  if (!parts.quoted) return at + static_cast<uint32_t>(index);
  // A backslash and the character it keeps count as one stored byte.
  for (size_t i = 0; i < index && at < parts.argumentEnd; ++i) {
    if (line[at] == '\\') ++at;
    ++at;
  }
  // Lands on the kept character, not its backslash: in "a\"b" with the argument beginning at 1,
  // index 1 gives 3 and index 2 gives 4.
  if (at < parts.argumentEnd && line[at] == '\\') ++at;
  return at;
}

}  // namespace wdc::lint
