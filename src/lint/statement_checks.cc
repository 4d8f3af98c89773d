// The checks every statement of the walk gets: its argument, the escapes of a command and the
// characters after a number.
#include <cstring>
#include <string>
#include <vector>

#include "base/chars.h"
#include "base/status.h"
#include "lint/lint_observer.h"
#include "lint/warning_list.h"
#include "source/values.h"

namespace wdc::lint {

void LintObserver::checkStatement(ArgumentUse kind) {
  const StatementParts& p = parts();
  const char* line = reader_->lineText();
  const std::string keyword = reader_->keyword();
  const std::string argument = reader_->argument();
  bool hasArgument = p.quoted || p.argumentEnd > p.argumentBegin;
  if (kind == ArgumentUse::kIgnored) {
    if (hasArgument) {
      uint32_t begin = p.quoted ? p.argumentBegin - 1 : p.argumentBegin;
      uint32_t end = p.quoted && p.closed ? p.argumentEnd + 1 : p.argumentEnd;
      // The mend drops the argument and the blanks before it.
      warn(warn::kIgnoredArgument, here(begin, end),
           keyword + " takes no argument: '" + std::string(line + begin, end - begin) +
               "' is ignored",
           {}, {lineFix(p.keywordEnd, end, "")});
    }
    return;
  }
  if (p.quoted && !p.closed) {
    std::vector<Note> notes;
    const char* bang = static_cast<const char*>(
        std::memchr(line + p.argumentBegin, '!', p.lineEnd - p.argumentBegin));
    if (bang != nullptr) {
      uint32_t at = static_cast<uint32_t>(bang - line);
      notes.push_back(Note{here(at, at + 1), "this '!' does not start a comment"});
    }
    warn(warn::kUnclosedQuote, here(p.argumentBegin - 1, p.argumentBegin),
         "the double quote is never closed: the argument runs to the end of the line",
         std::move(notes));
  }
  if (p.quoted) {
    for (uint32_t i = p.argumentBegin; i < p.argumentEnd; ++i) {
      if (line[i] != '\\') continue;
      char after = line[i + 1];
      if (after != '"' && after != '\\') {
        warn(warn::kBackslash, here(i, i + 2),
             "a backslash keeps only the character after it: \"" +
                 std::string(line + p.argumentBegin, p.argumentEnd - p.argumentBegin) +
                 "\" is read as \"" + argument + "\"; write a byte as <n>");
        break;
      }
      ++i;
    }
  }
  if (p.hasRest() && line[p.restBegin] != '!') {
    uint32_t end = p.lineEnd;
    while (end > p.restBegin && isBlank(static_cast<unsigned char>(line[end - 1]))) --end;
    warn(warn::kIgnoredText, here(p.restBegin, end),
         "text after the argument is ignored: '" +
             std::string(line + p.restBegin, end - p.restBegin) + "'");
  }
  if ((kind == ArgumentUse::kText || kind == ArgumentUse::kCommand) && !p.quoted) {
    bool folds = false;
    for (uint32_t i = p.argumentBegin; i < p.argumentEnd; ++i) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      folds |= foldByte(c) != c;
    }
    if (folds) {
      Location where = argumentRange();
      // The mend quotes the argument as written, so that it keeps its case.
      std::string quoted = "\"";
      for (uint32_t i = p.argumentBegin; i < p.argumentEnd; ++i) {
        if (line[i] == '"' || line[i] == '\\') quoted += '\\';
        quoted += line[i];
      }
      quoted += '"';
      std::vector<Fix> fixes;
      size_t length = reader_->spans().lineEnd - reader_->spans().lineStart;
      if (length + quoted.size() - (p.argumentEnd - p.argumentBegin) <= SourceReader::kLineLength) {
        fixes.push_back(lineFix(p.argumentBegin, p.argumentEnd, quoted));
      }
      warn(warn::kUnquotedFolded, where,
           "the argument of " + keyword + " is not quoted, so it is folded to upper case",
           {Note{where, "read as '" + argument + "'"}}, std::move(fixes));
    }
  }
  if (kind == ArgumentUse::kNumber || kind == ArgumentUse::kHex) {
    checkNumber(argument.c_str(), kind == ArgumentUse::kHex ? 16 : 10, false, p.argumentBegin,
                keyword.c_str());
  }
  if (kind == ArgumentUse::kCommand) {
    checkEscapes(argument.c_str(), [&](size_t i) { return ArgumentOffset(line, p, i); });
  }
}

void LintObserver::checkEscapes(const char* text, const std::function<uint32_t(size_t)>& offset) {
  for (const char* p = std::strchr(text, '<'); p != nullptr; p = std::strchr(p + 1, '<')) {
    const char* close = std::strchr(p + 1, '>');
    if (close == nullptr) return;  // the compiler reports the missing '>'
    std::string inside(p + 1, close);
    int value = parseByteValue(inside.c_str());
    size_t digits = !inside.empty() && inside[0] == '+' ? 1 : 0;
    bool plain = digits < inside.size() &&
                 inside.find_first_not_of("0123456789", digits) == std::string::npos;
    if (!plain || value < 0) {
      uint32_t begin = offset(static_cast<size_t>(p - text));
      uint32_t end = offset(static_cast<size_t>(close - text)) + 1;
      warn(warn::kEscape, here(begin, end),
           "the escape <" + inside + "> is read as <" + std::to_string(value & 0xFF) +
               ">: an escape holds a decimal number from 0 to 255");
    }
    p = close;
  }
}

bool LintObserver::checkNumber(const char* text, int base, bool sign, uint32_t offset,
                               const char* what) {
  // Most numbers are plain digits up to the end or a blank: nothing follows them.
  const char* q = text;
  if (sign && (*q == '+' || *q == '-')) ++q;
  while (*q >= '0' && *q <= '9') ++q;
  if (base == 10 && (*q == 0 || isBlank(static_cast<unsigned char>(*q)))) {
    while (isBlank(static_cast<unsigned char>(*q))) ++q;
    if (*q == 0) return false;
  }
  return warnTrailing(text, base, sign, offset, what);
}

// Kept out of line, so that the common case above stays cheap.
[[gnu::noinline]] bool LintObserver::warnTrailing(const char* text, int base, bool sign,
                                                  uint32_t offset, const char* what) {
  if (sign) {
    int16_t value = 0;
    if (parseSigned(text, &value) != status::kOk) return false;
  } else {
    uint16_t value = 0;
    if (parseUnsigned(text, base, &value) != status::kOk) return false;
  }
  const char* p = text;
  if (sign && (*p == '+' || *p == '-')) ++p;
  auto digit = [base](unsigned char c) {
    unsigned char f = foldByte(c);
    return (c >= '0' && c <= '9') || (base == 16 && f >= 'A' && f <= 'F');
  };
  while (digit(static_cast<unsigned char>(*p))) ++p;
  const char* end = p + std::strlen(p);
  while (end > p && isBlank(static_cast<unsigned char>(end[-1]))) --end;
  if (end == p) return false;
  std::vector<Note> notes;
  if (std::memchr(p, ':', static_cast<size_t>(end - p)) != nullptr) {
    notes.push_back(Note{
        here(offset + static_cast<uint32_t>(p - text), offset + static_cast<uint32_t>(end - text)),
        "pairs are separated by blanks: this pair is not read"});
  }
  warn(warn::kTrailingCharacters,
       here(offset + static_cast<uint32_t>(p - text), offset + static_cast<uint32_t>(end - text)),
       std::string(what) + " '" + std::string(text, end) + "' is read as " + std::string(text, p) +
           ": the characters after the number are ignored",
       std::move(notes));
  return true;
}

}  // namespace wdc::lint
