// Walks a line the way the statement splitter does, keeping positions instead of copies.
#include "lint/statement_parts.h"

#include "base/chars.h"
#include "source/source_reader.h"

namespace wdc::lint {

StatementParts LocateStatement(const char* line) {
  StatementParts parts;
  const char* p = skipBlanks(line);
  parts.keywordBegin = static_cast<uint32_t>(p - line);
  size_t k = 0;
  while (k < SourceReader::kKeywordLength && *p != 0 && !isBlank(static_cast<unsigned char>(*p))) {
    ++p;
    ++k;
  }
  parts.keywordEnd = static_cast<uint32_t>(p - line);
  p = skipBlanks(p);
  size_t a = 0;
  if (*p == '"') {
    parts.quoted = true;
    ++p;
    parts.argumentBegin = static_cast<uint32_t>(p - line);
    while (a < SourceReader::kArgumentLength && *p != 0 && *p != '"') {
      if (*p == '\\') {
        ++p;
        if (*p == 0) break;
      }
      ++p;
      ++a;
    }
    parts.argumentEnd = static_cast<uint32_t>(p - line);
    if (*p == '"') {
      parts.closed = true;
      ++p;
    }
  } else {
    parts.argumentBegin = static_cast<uint32_t>(p - line);
    while (a < SourceReader::kArgumentLength && *p != 0 &&
           !isBlank(static_cast<unsigned char>(*p))) {
      ++p;
      ++a;
    }
    parts.argumentEnd = static_cast<uint32_t>(p - line);
  }
  p = skipBlanks(p);
  parts.restBegin = static_cast<uint32_t>(p - line);
  while (*p != 0) ++p;
  parts.lineEnd = static_cast<uint32_t>(p - line);
  return parts;
}

uint32_t ArgumentOffset(const char* line, const StatementParts& parts, size_t index) {
  uint32_t at = parts.argumentBegin;
  if (!parts.quoted) return at + static_cast<uint32_t>(index);
  for (size_t i = 0; i < index && at < parts.argumentEnd; ++i) {
    if (line[at] == '\\') ++at;
    ++at;
  }
  if (at < parts.argumentEnd && line[at] == '\\') ++at;
  return at;
}

}  // namespace wdc::lint
