// Statement lines of a decompiled source, each spelled so that it reads back as it stands.
#include "reader/source_lines.h"

#include "reader/listing.h"

namespace wdc::reader {

// Reasons pile up and nothing is thrown: the caller goes on, and failed() stays true from the
// first reason on.
void SourceLines::fail(const Record* r, const std::string& why) {
  reasons_.push_back(r == nullptr ? why : "record " + Decimal(r->number) + ": " + why);
}

void SourceLines::line(const std::string& text) { out_ += text + "\r\n"; }

void SourceLines::statement(const Record& r, size_t indent, const std::string& keyword,
                            const Spelling& argument) {
  // The indent goes first: 2 blanks and a body of 255 characters make 257, over the 256 allowed,
  // so the body is written unindented. A line that cannot fit is left out of the text and leaves a
  // reason instead.
  std::optional<std::string> text = StatementLine(indent, keyword, argument);
  if (!text) {
    fail(&r, keyword + " line does not fit in " + Decimal(kMaxLine) + " characters");
    return;
  }
  line(*text);
}

void SourceLines::command(const Record& r, size_t indent, const std::string& keyword,
                          const std::string& bytes) {
  // Escapes lengthen the line: byte 27 takes one character as itself but four as "<27>". The trial
  // call keeps an overlong readable spelling from being recorded as a failure while the literal
  // one may still fit.
  if (controls_ == ControlBytes::kEscaped) {
    Spelling readable = SpellEscaped(bytes, ControlBytes::kEscaped);
    if (StatementLine(indent, keyword, readable)) {
      statement(r, indent, keyword, readable);
      return;
    }
  }
  statement(r, indent, keyword, SpellEscaped(bytes));
}

void SourceLines::number(const Record& r, size_t indent, const std::string& keyword,
                         uint32_t value) {
  // Marked as unquoted, or StatementLine could drop the last digit as a closing quote.
  statement(r, indent, keyword, Spelling{Decimal(value), false});
}

void SourceLines::name(const Record& r, size_t indent, const std::string& keyword,
                       const std::string& bytes) {
  std::optional<Spelling> spelled = SpellName(bytes);
  if (!spelled) {
    fail(&r, keyword + " " + EscapeBytes(bytes) + " holds a byte no source line can");
    return;
  }
  statement(r, indent, keyword, *spelled);
}

void SourceLines::symbol(const Record& r, size_t indent, const std::string& keyword,
                         const std::string& symbolName) {
  if (symbolName.empty()) {
    statement(r, indent, keyword, Spelling{"\"\"", true});
  } else {
    name(r, indent, keyword, symbolName);
  }
}

std::string SourceLines::translation(const std::string& bytes, size_t room) const {
  std::string text = SpellTranslation(bytes);
  if (controls_ == ControlBytes::kEscaped) {
    std::string readable = SpellTranslation(bytes, ControlBytes::kEscaped);
    // `room` only chooses between the spellings: the literal one is returned even when it is
    // longer.
    if (readable.size() <= room) text = readable;
  }
  return text;
}

}  // namespace wdc::reader
