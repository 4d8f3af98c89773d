// The analysis against the compiler's reading of the lines whose meaning depends on what
// came before them: widths in a typeface, statements given twice, blocks cut short.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "lsp/analysis.h"
#include "lsp/world.h"

namespace wdc::test {
namespace {

using lsp::TokenKind;

// The token that holds `column` (0-based) of line `line` (0-based), or none.
std::optional<lsp::Token> TokenAt(const lsp::Analysis& a, size_t line, size_t column) {
  uint64_t offset = a.lines.at(line).text().start + column;
  for (lsp::Token t : a.tokens) {
    if (t.span.contains(offset)) return t;
  }
  return std::nullopt;
}

size_t UsesOf(const lsp::Analysis& a, const std::string& name) {
  size_t n = 0;
  for (const lsp::NameUse& u : a.names)
    if (!u.definition && u.name == name) ++n;
  return n;
}

// A typeface is proportional by the PROPORTIONAL and FLAGS lines before its FONT run; its
// widths then name width tables, otherwise they are numbers.
TEST(Analysis, WidthsAreReadAsTheirTypefaceTakesThem) {
  struct Case {
    const char* name;
    std::vector<std::string> typeface;  // the lines between TYPEFACE and FONT
    const char* width;
    TokenKind kind;
    size_t uses;  // of W, the width table's name
  };
  const Case cases[] = {
      {"proportional, a table", {"PROPORTIONAL"}, "W", TokenKind::kBlockName, 1},
      {"proportional by FLAGS", {"FLAGS 3"}, "W", TokenKind::kBlockName, 1},
      {"proportional, no such table", {"PROPORTIONAL"}, "V", TokenKind::kInvalid, 0},
      {"proportional, a number", {"PROPORTIONAL"}, "12", TokenKind::kInvalid, 0},
      {"monospaced, a number", {}, "12", TokenKind::kNumber, 0},
      {"monospaced by FLAGS 2", {"FLAGS 2"}, "12", TokenKind::kNumber, 0},
      // Still a use of W, so that a rename keeps the line as it is.
      {"monospaced, a table", {}, "W", TokenKind::kInvalid, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = {"WIDTHS W", "END_WIDTHS", "TYPEFACE A"};
    lines.insert(lines.end(), c.typeface.begin(), c.typeface.end());
    size_t widthLine = lines.size() + 1;
    for (const char* l : {"FONT", "WIDTH_BOLD ", "END_FONT", "END_TYPEFACE"}) lines.push_back(l);
    lines[widthLine] += c.width;
    lsp::Analysis a = lsp::Analyze(Join(lines));
    std::optional<lsp::Token> t = TokenAt(a, widthLine, 11);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->kind, c.kind);
    EXPECT_EQ(UsesOf(a, "W"), c.uses);
  }
}

// PROPORTIONAL after a run does not reach back into it, only into the runs after it.
TEST(Analysis, AFlagCountsFromTheNextFontRun) {
  lsp::Analysis a =
      lsp::Analyze(Join({"WIDTHS W", "END_WIDTHS", "TYPEFACE A", "FONT", "WIDTH W", "END_FONT",
                         "PROPORTIONAL", "FONT", "WIDTH W", "END_FONT", "END_TYPEFACE"}));
  EXPECT_EQ(TokenAt(a, 4, 6)->kind, TokenKind::kInvalid);
  EXPECT_EQ(TokenAt(a, 8, 6)->kind, TokenKind::kBlockName);
  EXPECT_EQ(UsesOf(a, "W"), 2u);
}

// What a block takes twice, what it refuses the second time, and what it reads past.
TEST(Analysis, StatementsGivenAgainOrPassedOver) {
  struct Case {
    std::vector<std::string> lines;
    size_t line, column;
    TokenKind kind;
  };
  const Case cases[] = {
      {{"TYPEFACE A", "TYPE PICA", "TYPE ELITE", "END_TYPEFACE"}, 2, 0, TokenKind::kInvalid},
      {{"TYPEFACE A", "TYPE PICA", "TYPE ELITE", "END_TYPEFACE"}, 2, 5, TokenKind::kIgnored},
      {{"MODEL", "NAME \"A\"", "NAME \"B\"", "END_MODEL"}, 2, 0, TokenKind::kKeyword},
      {{"COMMANDS", "RESET <1>", "RESET <2>", "END_COMMANDS"}, 2, 0, TokenKind::kKeyword},
      // A byte given a width: its second pair and the rest of the line are passed over.
      {{"WIDTHS W", "65:1 65:2 66:3", "END_WIDTHS"}, 1, 5, TokenKind::kInvalid},
      {{"WIDTHS W", "65:1 65:2 66:3", "END_WIDTHS"}, 1, 10, TokenKind::kIgnored},
      // A width of 0 leaves the byte without one, so it may be given again.
      {{"WIDTHS W", "65:0 65:2", "END_WIDTHS"}, 1, 8, TokenKind::kNumber},
      // A closing line has no argument it reads.
      {{"MODEL", "END_MODEL extra words"}, 1, 10, TokenKind::kIgnored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[c.line] + " at " + std::to_string(c.column));
    lsp::Analysis a = lsp::Analyze(Join(c.lines));
    std::optional<lsp::Token> t = TokenAt(a, c.line, c.column);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->kind, c.kind);
  }
}

// Blocks that the source ends in, or a pair without colon ends, are not closed and end on
// their last line read.
TEST(Analysis, BlocksCutShort) {
  lsp::Analysis a = lsp::Analyze(
      "WIDTHS W\r\n65:1 66\r\nEND_WIDTHS\r\nTYPEFACE A\r\nFONT\r\nFONT\r\nHEIGHT 12\r\nEND_F");
  ASSERT_EQ(a.blocks.size(), 2u);
  const lsp::Block& widths = a.blocks[0];
  EXPECT_EQ(widths.lastLine, 2u);
  EXPECT_FALSE(widths.closed);
  EXPECT_EQ(a.lines[2].context(), lsp::Context::kTopLevel);  // END_WIDTHS
  const lsp::Block& typeface = a.blocks[1];
  EXPECT_EQ(typeface.firstLine, 4u);
  EXPECT_EQ(typeface.lastLine, 8u);  // the unfinished last line
  EXPECT_FALSE(typeface.closed);
  ASSERT_EQ(typeface.fonts.size(), 2u);
  EXPECT_TRUE(typeface.fonts[0].closed);  // by the FONT line after it
  EXPECT_EQ(typeface.fonts[0].lastLine, 5u);
  EXPECT_FALSE(typeface.fonts[1].closed);
  EXPECT_EQ(typeface.fonts[1].firstLine, 6u);
  EXPECT_EQ(typeface.fonts[1].lastLine, 8u);
  EXPECT_EQ(a.lines[7].context(), lsp::Context::kFont);
}

// The packed tokens give back every kind and flag, ends up to the largest document's, and
// offsets moved either way when lent.
TEST(TokenTable, KeepsWhatWasPutIn) {
  const uint32_t kLast = static_cast<uint32_t>(lsp::kMaxDocument);
  const std::vector<lsp::Token> tokens = {
      {{0, 1}, TokenKind::kKeyword, false, true}, {{1, 9}, TokenKind::kBlockName, true, false},
      {{9, 10}, TokenKind::kInvalid, true, true}, {{10, kLast - 1}, TokenKind::kComment},
      {{kLast - 1, kLast}, TokenKind::kIgnored},
  };
  lsp::TokenTable table;
  for (const lsp::Token& t : tokens) table.push_back(t);
  auto same = [](const lsp::Token& a, const lsp::Token& b) {
    return a.span.start == b.span.start && a.span.end == b.span.end && a.kind == b.kind &&
           a.declaration == b.declaration && a.block == b.block;
  };
  ASSERT_EQ(table.size(), tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) EXPECT_TRUE(same(table[i], tokens[i])) << i;
  for (uint64_t moved : {uint64_t{5}, uint64_t{0} - 1}) {
    lsp::TokenTable lent;
    lent.Append(table, 1, 3, moved);
    ASSERT_EQ(lent.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      lsp::Token want = tokens[i + 1];
      want.span = lsp::TokenSpan::Of(want.span.start + moved, want.span.end + moved);
      EXPECT_TRUE(same(lent[i], want)) << moved << " " << i;
    }
  }
}

// A table of many chunks, lent in pieces by tables that lend again: every entry reads back
// moved by the sum of its moves, and changing a lent entry leaves the lender as it was.
TEST(TokenTable, LentPiecesOfManyChunksReadBackMoved) {
  auto token = [](uint32_t i) {
    return lsp::Token{{3 * i, 3 * i + 2}, static_cast<TokenKind>(i % 10), i % 3 == 0, i % 5 == 0};
  };
  auto same = [](const lsp::Token& a, const lsp::Token& b) {
    return a.span.start == b.span.start && a.span.end == b.span.end && a.kind == b.kind &&
           a.declaration == b.declaration && a.block == b.block;
  };
  auto moved = [](lsp::Token t, uint32_t by) {
    t.span = lsp::TokenSpan::Of(t.span.start + by, t.span.end + by);
    return t;
  };
  constexpr uint32_t kCount = 20000;
  lsp::TokenTable table;
  for (uint32_t i = 0; i < kCount; ++i) table.push_back(token(i));
  // Two pieces either side of an edit, the second moved on by 7, the first across chunks.
  lsp::TokenTable lent;
  lent.Append(table, 100, 9000, 0);
  lent.push_back(moved(token(9000), 1));
  lent.Append(table, 9001, kCount, 7);
  ASSERT_EQ(lent.size(), kCount - 100);
  lsp::TokenTable again;
  again.Append(lent, 0, lent.size(), uint64_t{0} - 2);
  for (uint32_t i = 100; i < kCount; ++i) {
    uint32_t by = i < 9000 ? 0 : i == 9000 ? 1 : 7;
    ASSERT_TRUE(same(lent[i - 100], moved(token(i), by))) << i;
    ASSERT_TRUE(same(again[i - 100], moved(token(i), by - 2))) << i;
  }
  // Changing lent entries copies the table first: the lenders read as they did.
  lent.Swap(0, 1);
  lent.MarkLastBlock();
  EXPECT_TRUE(same(lent[0], token(101)) && same(lent[1], token(100)));
  EXPECT_TRUE(lent.back().block);
  EXPECT_TRUE(same(table[100], token(100)) && same(table[101], token(101)));
  EXPECT_TRUE(same(again[0], moved(token(100), uint32_t{0} - 2)));
  EXPECT_EQ(again.back().block, token(kCount - 1).block);
  // A table's own entries swapped across a chunk's end, then put back in order.
  lsp::TokenTable own;
  for (uint32_t i = 0; i < kCount; ++i) own.push_back(token(i));
  for (size_t i : {4095u, 4096u}) own.Swap(i, i + 1);
  EXPECT_TRUE(same(own[4095], token(4096)) && same(own[4096], token(4097)) &&
              same(own[4097], token(4095)));
  own.SortByStart();
  for (uint32_t i = 0; i < kCount; ++i) ASSERT_TRUE(same(own[i], token(i))) << i;
}

}  // namespace
}  // namespace wdc::test
