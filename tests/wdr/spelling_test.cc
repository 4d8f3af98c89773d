// Shortest spellings of strings, checked against what the compiler makes of them.
#include <gtest/gtest.h>

#include "compile_in_memory.h"
#include "reader/driver_image.h"
#include "reader/spelling.h"

namespace wdc::test {
namespace {

using reader::SpellEscaped;

struct Case {
  std::string bytes;
  std::string spelling;
};

// The bytes of RESET after compiling a COMMANDS block with that argument spelling.
std::string ResetBytes(const std::string& spelling) {
  Compiled c = CompileSource("COMMANDS\r\nRESET " + spelling + "\r\nEND_COMMANDS\r\n");
  if (!c.driver || !c.console.empty()) return "<" + c.console + ">";
  return reader::ReadDriver(*c.driver).records[1].commands.commands[0];
}

TEST(Spelling, CommandStringsTakeTheShortestForm) {
  const Case kCases[] = {
      {"\x1b"
       "E",
       "\x1b"
       "E"},                           // a control byte stands for itself
      {"abc", "\"abc\""},              // the fold would change lower case
      {"\xff", "<>"},                  // 0xFF is a blank; an empty escape reads as -1
      {"\xfe", "\xfe"},                // other bytes above 0x7F keep their place
      {"\x82", "\"\x82\""},            // ... unless they fold (e to E)
      {"!", "\"!\""},                  // a comment unless a double quote comes first
      {"A\"!", "A\"!"},                // a double quote inside a word lets "!" stay
      {"\"A", "<34>A"},                // a double quote first would open a quoted argument
      {"<", "<60>"},                   // always an escape
      {"a b\"\\", "\"a b\\\"\\\\\""},  // backslashes for quote and backslash
      {std::string("\0\r\n\x1a", 4), "<0><13><10><26>"},
      {"A>B", "A>B"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(SpellEscaped(c.bytes).text, c.spelling);
    EXPECT_EQ(ResetBytes(SpellEscaped(c.bytes).text), c.bytes) << c.spelling;
  }
}

TEST(Spelling, EveryByteComesBack) {
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(ResetBytes(SpellEscaped(one).text), one) << b;
    std::string around = "a" + one + "!";
    EXPECT_EQ(ResetBytes(SpellEscaped(around).text), around) << b;
  }
}

TEST(Spelling, NamesTakeNoEscapes) {
  EXPECT_EQ(reader::SpellName("COURIER")->text, "COURIER");
  EXPECT_EQ(reader::SpellName("Courier <10>")->text, "\"Courier <10>\"");
  EXPECT_EQ(reader::SpellName("")->text, "\"\"");
  EXPECT_FALSE(reader::SpellName(std::string("A\rB")).has_value());
}

TEST(Spelling, LinesGiveUpIndentThenClosingQuote) {
  reader::Spelling quoted{"\"" + std::string(249, 'x') + "\"", true};
  EXPECT_EQ(reader::StatementLine(2, "RESET", quoted)->size(), 256u);  // no indent, no quote
  EXPECT_EQ(reader::StatementLine(2, "RESET", quoted)->back(), 'x');
  EXPECT_FALSE(reader::StatementLine(2, "RESET", reader::Spelling{std::string(251, 'X'), false}));
}

}  // namespace
}  // namespace wdc::test
