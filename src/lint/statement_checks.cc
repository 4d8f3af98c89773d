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
namespace {

// The byte that "0x1B" (or "0X1b") writes in hexadecimal; -1 for any other text.
int HexByte(const std::string& text) {
  // The length limit leaves room for one or two digits after the prefix, so the result stays
  // within 0 to 255: "0x1B" gives 1 * 16 + 11 = 27. A bare "0x" or a third digit is refused rather
  // than cut.
  if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
    return -1;
  }
  int value = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

// Expects `p` at the backslash of a zero-terminated text and returns how many bytes the escape
// takes, counting the backslash. On 0 the escape is not recognised and `replacement` is left
// untouched. Both \x1B and \033 give "<27>" and a length of 4.
size_t BackslashEscape(const char* p, std::string* replacement) {
  auto hex = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  auto octal = [](char c) { return c >= '0' && c <= '7' ? c - '0' : -1; };
  int value = -1;
  size_t length = 2;
  switch (p[1]) {
    case 'x':
    case 'X':
      // The tests run left to right, so a text ending after the x fails at p[2] and p[3] is not
      // read beyond the terminator. With fewer than two digits `value` stays -1 and the function
      // returns 0.
      if (hex(p[2]) >= 0 && hex(p[3]) >= 0) value = hex(p[2]) * 16 + hex(p[3]), length = 4;
      break;
    case 'e':
      value = 27;
      break;
    case 'n':
      value = 10;
      break;
    case 'r':
      value = 13;
      break;
    case 't':
      value = 9;
      break;
    default:
      // Three octal digits are required, so \0 alone is not recognised. \033 works out as 0 * 64 +
      // 3 * 8 + 3 = 27.
      if (octal(p[1]) >= 0 && octal(p[2]) >= 0 && octal(p[3]) >= 0) {
        value = octal(p[1]) * 64 + octal(p[2]) * 8 + octal(p[3]);
        length = 4;
      }
      break;
  }
  // Three octal digits can reach 511, so \400, which is 256, is turned down here because it does
  // not fit a byte.
  if (value < 0 || value > 255) return 0;
  *replacement = "<" + std::to_string(value) + ">";
  return length;
}

void LintObserver::checkStatement(ArgumentUse kind) {
  const StatementParts& p = parts();
  const char* line = reader_->lineText();
  const std::string keyword = reader_->keyword();
  const std::string argument = reader_->argument();
  // An empty pair of quotes counts as an argument although its begin and end coincide.
  bool hasArgument = p.quoted || p.argumentEnd > p.argumentBegin;
  if (kind == ArgumentUse::kIgnored) {
    if (hasArgument) {
      // The parts leave the quotes out, so the range is widened to take them in. The end moves by
      // one only if a closing quote was found; otherwise it is already the end of the line.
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
  // This does not end the checks: an unclosed argument still goes through the backslash and number
  // or escape checks below.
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
    // The scan reads the line and not `argument`, because the stored argument has already lost the
    // backslashes that are looked for here.
    for (uint32_t i = p.argumentBegin; i < p.argumentEnd; ++i) {
      if (line[i] != '\\') continue;
      char after = line[i + 1];
      if (after != '"' && after != '\\') {
        // A command's escapes of another language each have one clear mend.
        std::vector<Fix> fixes;
        // Starting at `i` is enough, as the backslashes passed before it were the language's own
        // escapes and need no mend.
        if (kind == ArgumentUse::kCommand) fixes = BackslashMends(line, i, p.argumentEnd);
        warn(warn::kBackslash, here(i, i + 2),
             "a backslash keeps only the character after it: \"" +
                 std::string(line + p.argumentBegin, p.argumentEnd - p.argumentBegin) +
                 "\" is read as \"" + argument + "\"; write a byte as <n>",
             {}, std::move(fixes));
        // One warning serves the whole argument: its text quotes all of it and its mends run to
        // the argument's end.
        break;
      }
      // Steps over the kept character, so that in \\n the second backslash is not taken for the
      // start of \n.
      ++i;
    }
  }
  if (p.hasRest() && line[p.restBegin] != '!') {
    // The loop needs no check for an empty result, since the byte at `restBegin` is not a blank.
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
      // An argument that folding leaves unchanged, such as ABC or 123, gets no warning.
      folds |= foldByte(c) != c;
    }
    if (folds) {
      Location where = argumentRange();
      // The mend quotes the argument as written, so that it keeps its case.
      std::string quoted = "\"";
      for (uint32_t i = p.argumentBegin; i < p.argumentEnd; ++i) {
        // Inside quotes these two characters need a backslash to be read as themselves, so a\b
        // becomes "a\\b".
        if (line[i] == '"' || line[i] == '\\') quoted += '\\';
        quoted += line[i];
      }
      quoted += '"';
      std::vector<Fix> fixes;
      size_t length = reader_->spans().lineEnd - reader_->spans().lineStart;
      // Quoting adds at least two bytes. The mend is withheld when the mended line would exceed
      // the reader's line length, but the warning is still given.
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
    // Escapes are searched in the stored argument, while warnings need places in the line; the two
    // drift apart by one for every backslash dropped before index `i`.
    checkEscapes(argument.c_str(), [&](size_t i) { return ArgumentOffset(line, p, i); });
  }
}

// The mends of the backslashes of line[from, to) in a quoted argument, where a backslash
// keeps the character after it: none when one of them writes no byte another language
// knows (a backslash before a double quote or a backslash is the language's own).
std::vector<Fix> LintObserver::BackslashMends(const char* line, uint32_t from, uint32_t to) const {
  std::vector<Fix> fixes;
  for (uint32_t i = from; i < to; ++i) {
    if (line[i] != '\\') continue;
    if (line[i + 1] == '"' || line[i + 1] == '\\') {
      ++i;
      continue;
    }
    std::string replacement;
    size_t length = BackslashEscape(line + i, &replacement);
    // One unknown escape discards the mends gathered so far, so the argument is mended as a whole
    // or not at all.
    if (length == 0) return {};
    fixes.push_back(lineFix(i, i + static_cast<uint32_t>(length), replacement));
    // The loop's own increment supplies the last step: a 4-byte escape at 10 moves `i` to 13, then
    // 14.
    i += static_cast<uint32_t>(length) - 1;
  }
  return fixes;
}

void LintObserver::checkEscapes(const char* text, const std::function<uint32_t(size_t)>& offset) {
  for (const char* p = std::strchr(text, '<'); p != nullptr; p = std::strchr(p + 1, '<')) {
    const char* close = std::strchr(p + 1, '>');
    if (close == nullptr) return;  // the compiler reports the missing '>'
    std::string inside(p + 1, close);
    int value = parseByteValue(inside.c_str());
    // A leading plus sign is allowed, so <+27> passes, while <+> and <> have no digit left and are
    // warned about.
    size_t digits = !inside.empty() && inside[0] == '+' ? 1 : 0;
    bool plain = digits < inside.size() &&
                 inside.find_first_not_of("0123456789", digits) == std::string::npos;
    if (!plain || value < 0) {
      uint32_t begin = offset(static_cast<size_t>(p - text));
      // The added one takes in the '>' itself.
      uint32_t end = offset(static_cast<size_t>(close - text)) + 1;
      // A byte written in hexadecimal, as another language writes it, has one clear mend.
      std::vector<Fix> fixes;
      int hex = HexByte(inside);
      if (hex >= 0) fixes.push_back(lineFix(begin, end, "<" + std::to_string(hex) + ">"));
      warn(warn::kEscape, here(begin, end),
           "the escape <" + inside + "> is read as <" + std::to_string(value & 0xFF) +
               ">: an escape holds a decimal number from 0 to 255",
           {}, std::move(fixes));
    }
    // The search resumes after the '>', so a '<' within the pair opens no second escape: <a<27> is
    // handled as one escape holding "a<27".
    p = close;
  }
}

bool LintObserver::checkNumber(const char* text, int base, bool sign, uint32_t offset,
                               const char* what) {
  // Most numbers are plain digits up to the end or a blank: nothing follows them.
  const char* q = text;
  if (sign && (*q == '+' || *q == '-')) ++q;
  while (*q >= '0' && *q <= '9') ++q;
  // Base 16 skips this shortcut because the loop above stops at letters, which may be digits
  // there. For "12 34" the blanks lead to a 3, not the end, so the slower check decides.
  if (base == 10 && (*q == 0 || isBlank(static_cast<unsigned char>(*q)))) {
    while (isBlank(static_cast<unsigned char>(*q))) ++q;
    if (*q == 0) return false;
  }
  return warnTrailing(text, base, sign, offset, what);
}

// Kept out of line, so that the common case above stays cheap.
[[gnu::noinline]] bool LintObserver::warnTrailing(const char* text, int base, bool sign,
                                                  uint32_t offset, const char* what) {
  // The parsed value is not used, just the status: when parsing fails there is no number to
  // describe, and the result is false without a warning.
  if (sign) {
    int16_t value = 0;
    if (parseSigned(text, &value) != status::kOk) return false;
  } else {
    uint16_t value = 0;
    if (parseUnsigned(text, base, &value) != status::kOk) return false;
  }
  const char* p = text;
  if (sign && (*p == '+' || *p == '-')) ++p;
  // Must agree with `base`: letters A to F in either case count as digits in base 16, so "1Fh"
  // splits into 1F and h.
  auto digit = [base](unsigned char c) {
    unsigned char f = foldByte(c);
    return (c >= '0' && c <= '9') || (base == 16 && f >= 'A' && f <= 'F');
  };
  while (digit(static_cast<unsigned char>(*p))) ++p;
  const char* end = p + std::strlen(p);
  while (end > p && isBlank(static_cast<unsigned char>(end[-1]))) --end;
  // Nothing but blanks followed the number.
  if (end == p) return false;
  std::vector<Note> notes;
  // For "10 20:5" at offset 8, `p` stands at index 2 and `end` at 7, so the warning and this note
  // cover 10 to 15 and the number is shown as 10.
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
