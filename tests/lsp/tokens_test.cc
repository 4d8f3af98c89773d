// Semantic tokens: each part of a line as the compiler reads it, on the traps of the language.
#include <gtest/gtest.h>

#include <algorithm>

#include "client.h"
#include "fixture.h"

namespace wdc::test {
namespace {

const std::vector<std::string> kTraps = {
    "COMMANDS",                          // 0
    "    RESET       \"\\<27>R\"",       // 1: the backslash is dropped, <27> decoded
    "    LANDSCAPE<27>&l1O",             // 2: one word, no keyword
    "    BOLD_ON     <27 J>",            // 3: the argument ends at the blank
    "    FLAGS       ff",                // 4
    "    BOLD_OFF    <x>",               // 5: byte 0xFF
    "    NEW_PAGE    \"<12>\" ! eject",  // 6: a quote before "!" keeps the comment
    "END_COMMANDS",                      // 7
    "TRANSLATES T",                      // 8
    "    92:\"\\\" 93:\"x\"",            // 9: no escape in a translation string
    "    65:\"a\"66:\"b\"",              // 10
    "END_TRANSLATES",                    // 11
    "TYPEFACE PICA",                     // 12
    "    NAME        \"<1>\"",           // 13: names are not decoded
    "    TYPE        PICA",              // 14
    "    FONT",                          // 15
    "        HEIGHT      12PT",          // 16
    "    END_FONT",                      // 17
    "END_TYPEFACE",                      // 18
    "WIDTHS W",                          // 19
    "    65:60 66 ! no colon",           // 20: ends the block
    "END_WIDTHS",                        // 21: outside any block now
    "MODEL",                             // 22
    "    TYPEFACE    PICA,ELITE",        // 23
    "END_MODEL",                         // 24
};

struct Expected {
  uint32_t line, character, length;
  const char* type;
};

TEST(SemanticTokens, ShowWhatTheCompilerReads) {
  Replies r = Client()
                  .initialize()
                  .open(Join(kTraps))
                  .request(1, "textDocument/semanticTokens/full", Client::document())
                  .shutdownAndExit()
                  .run();
  json legend = r.result(1000)["capabilities"]["semanticTokensProvider"]["legend"];
  std::vector<SemanticToken> tokens = DecodeTokens(r.result(1), legend);
  auto at = [&](uint32_t line, uint32_t character) -> SemanticToken {
    for (const SemanticToken& t : tokens) {
      if (t.line == line && character >= t.character && character < t.character + t.length)
        return t;
    }
    return {line, character, 0, "none"};
  };
  const Expected expected[] = {
      {0, 0, 8, "keyword"},    {1, 16, 2, "string"},  // the quote and the backslash
      {1, 18, 4, "regexp"},    {1, 22, 2, "string"},
      {2, 4, 17, "invalid"},   {3, 16, 3, "invalid"},  // <27 without its ">"
      {3, 20, 2, "ignored"},   {4, 16, 2, "number"},
      {5, 16, 3, "regexp"},    {6, 16, 1, "string"},
      {6, 17, 4, "regexp"},    {6, 23, 7, "ignored"},
      {9, 4, 2, "number"},     {9, 6, 1, "operator"},
      {9, 7, 3, "string"},     {9, 11, 2, "number"},
      {9, 14, 3, "string"},    {10, 10, 2, "number"},
      {10, 13, 3, "string"},   {12, 9, 4, "class"},
      {13, 16, 5, "string"},   {14, 16, 4, "enumMember"},
      {16, 20, 2, "number"},   {16, 22, 2, "ignored"},
      {20, 4, 2, "number"},    {20, 7, 2, "number"},
      {20, 10, 3, "invalid"},  // "66 ": no colon, so the block ends here
      {20, 13, 10, "comment"}, {21, 0, 10, "invalid"},
      {23, 16, 4, "class"},    {23, 20, 1, "operator"},
      {23, 21, 5, "invalid"},
  };
  for (const Expected& e : expected) {
    SemanticToken t = at(e.line, e.character);
    EXPECT_EQ(t, (SemanticToken{e.line, e.character, e.length, e.type}))
        << "at " << e.line << ":" << e.character << " got " << t.character << "+" << t.length << " "
        << t.type;
  }
  // Tokens come in order and never overlap.
  for (size_t i = 1; i < tokens.size(); ++i) {
    const SemanticToken& a = tokens[i - 1];
    const SemanticToken& b = tokens[i];
    EXPECT_TRUE(b.line > a.line || b.character >= a.character + a.length) << i;
  }
}

// Keywords that open or close a block carry the "block" modifier; a keyword of the same
// spelling inside a block (TYPEFACE in a MODEL) does not.
TEST(SemanticTokens, BlockKeywordsAreMarked) {
  Replies r = Client()
                  .initialize()
                  .open(Join(kTraps))
                  .request(1, "textDocument/semanticTokens/full", Client::document())
                  .shutdownAndExit()
                  .run();
  json legend = r.result(1000)["capabilities"]["semanticTokensProvider"]["legend"];
  std::vector<std::string> names = legend["tokenModifiers"];
  size_t bit = static_cast<size_t>(std::find(names.begin(), names.end(), "block") - names.begin());
  ASSERT_LT(bit, names.size());
  std::vector<uint32_t> modifiers;
  std::vector<SemanticToken> tokens = DecodeTokens(r.result(1), legend, &modifiers);
  auto block = [&](uint32_t line, uint32_t character) {
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].line == line && tokens[i].character == character) {
        return (modifiers[i] >> bit & 1) != 0;
      }
    }
    ADD_FAILURE() << "no token at " << line << ":" << character;
    return false;
  };
  struct Case {
    uint32_t line, character;
    bool block;
  };
  const Case cases[] = {{0, 0, true},   {7, 0, true},  {1, 4, false},  {12, 0, true},
                        {13, 4, false}, {15, 4, true}, {16, 8, false}, {17, 4, true},
                        {18, 0, true},  {22, 0, true}, {23, 4, false}, {24, 0, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(block(c.line, c.character), c.block) << c.line << ":" << c.character;
  }
}

TEST(SemanticTokens, CommentsAndWhatTheReaderDrops) {
  std::string longLine = "    RESET " + std::string(250, 'x');
  Replies r =
      Client()
          .initialize()
          .open("! \"quoted\" comment\r\nCOMMANDS\r\n" + longLine + "\r\nEND_COMMANDS\r\nMODEL")
          .request(1, "textDocument/semanticTokens/full", Client::document())
          .shutdownAndExit()
          .run();
  json legend = r.result(1000)["capabilities"]["semanticTokensProvider"]["legend"];
  std::vector<SemanticToken> tokens = DecodeTokens(r.result(1), legend);
  EXPECT_EQ(tokens.front(), (SemanticToken{0, 0, 18, "comment"}));
  // The bytes past 256 of a long line, and a last line without a line end, are never read.
  EXPECT_NE(std::find(tokens.begin(), tokens.end(), SemanticToken{2, 256, 4, "ignored"}),
            tokens.end());
  EXPECT_EQ(tokens.back(), (SemanticToken{4, 0, 5, "ignored"}));
}

}  // namespace
}  // namespace wdc::test
