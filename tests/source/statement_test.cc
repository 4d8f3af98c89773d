// The comment rule, statement splitting and keyword lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/reader_fixture.h"

namespace wdc::test {
namespace {

// The comment rule decides what is left of the line; the read still counts every
// character it stored.
struct CommentCase {
  const char* raw;
  const char* kept;
};

TEST(CommentRuleTest, CutsAtTheFirstBangUnlessAQuoteComesFirst) {
  const std::vector<CommentCase> cases = {
      {"NAME courier ! a comment", "NAME courier "},
      {"! NAME \"x\"", ""},
      {"NAME \"a!b\"", "NAME \"a!b\""},
      {"NAME \"x\" ! trailing", "NAME \"x\" ! trailing"},
      {"NAME x ! \"q\"", "NAME x "},
      {"A!B!C", "A"},
      {"NAME \"no bang\"", "NAME \"no bang\""},
      {"!", ""},
  };
  for (const CommentCase& c : cases) {
    SCOPED_TRACE(c.raw);
    ReaderFixture f;
    EXPECT_EQ(f.readLine(c.raw), static_cast<int>(std::string(c.raw).size()));
    EXPECT_EQ(std::string(f.reader.line()), c.kept);
  }
}

const char* const kWords[] = {"!", "END_BLOCK", "NAME", "COMMAND", "CAFE", ""};
const KeywordTable kTable{kWords};

struct SplitCase {
  std::string line;
  int index;
  std::string keyword;
  std::string argument;
};

TEST(SplitStatementTest, SplitsKeywordAndArgument) {
  const std::string long35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789";
  const std::string exact31 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345";
  const std::vector<SplitCase> cases = {
      {"NAME courier", 2, "NAME", "COURIER"},
      {"name \"courier\"", 2, "NAME", "courier"},
      {"  \t name \t courier  extra words", 2, "NAME", "COURIER"},
      {"NAME courier ! comment", 2, "NAME", "COURIER"},
      {"NAME \"a!b\"", 2, "NAME", "a!b"},
      {"NAME \"x\" ! trailing", 2, "NAME", "x"},
      {"NAME \"Mixed Case\" rest", 2, "NAME", "Mixed Case"},
      {"NAME \"a\\\"b\"", 2, "NAME", "a\"b"},
      {"NAME \"a\\\\b\"", 2, "NAME", "a\\b"},
      {"NAME \"a\\b\"", 2, "NAME", "ab"},
      {"NAME \"ab\\", 2, "NAME", "ab"},
      {"NAME \"abc", 2, "NAME", "abc"},
      {"NAME \"\" x", 2, "NAME", ""},
      {"NAME a\"b", 2, "NAME", "A\"B"},
      {"NAME", 2, "NAME", ""},
      {"NAME\xFFx", 2, "NAME", "X"},
      {"NAME\tcaf\x82", 2, "NAME", "CAFE"},
      {"caf\x82", 4, "CAFE", ""},
      {"end_block", 1, "END_BLOCK", ""},
      {"XYZ 1", -1, "XYZ", "1"},
      {"NAMEX", -1, "NAMEX", ""},
      {"", 0, "", ""},
      {" \t  ", 0, "", ""},
      {"! NAME \"x\"", 0, "", ""},
      {long35, -1, exact31, "6789"},
      {exact31 + " arg", -1, exact31, "ARG"},
      {std::string("NA\0ME X", 7), -1, "NA", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.line);
    ReaderFixture f;
    f.readLine(c.line);
    const std::string before(f.reader.line(), SourceReader::kLineLength);
    EXPECT_EQ(f.reader.splitStatement(kTable), c.index);
    EXPECT_EQ(f.reader.keyword(), c.keyword);
    EXPECT_EQ(f.reader.argument(), c.argument);
    // Splitting leaves the line and the cursor for the value scanners.
    EXPECT_EQ(std::string(f.reader.line(), SourceReader::kLineLength), before);
    EXPECT_EQ(f.reader.cursor(), f.reader.line());
  }
}

TEST(SplitStatementTest, EachSplitReplacesTheLastOne) {
  ReaderFixture f;
  ASSERT_TRUE(f.openSource("COMMAND \"long argument\"\r\nNAME x\r\n\r\n"));
  f.reader.nextLine();
  EXPECT_EQ(f.reader.splitStatement(kTable), 3);
  f.reader.nextLine();
  EXPECT_EQ(f.reader.splitStatement(kTable), 2);
  EXPECT_STREQ(f.reader.keyword(), "NAME");
  EXPECT_STREQ(f.reader.argument(), "X");
  f.reader.nextLine();
  EXPECT_EQ(f.reader.splitStatement(kTable), 0);
  EXPECT_STREQ(f.reader.keyword(), "");
  EXPECT_STREQ(f.reader.argument(), "");
}

TEST(SplitStatementTest, EmptyStatementIsZeroWhateverTheTable) {
  const char* const none[] = {""};
  ReaderFixture f;
  f.readLine("   ");
  EXPECT_EQ(f.reader.splitStatement(KeywordTable{none}), 0);
  f.readLine("NAME");
  EXPECT_EQ(f.reader.splitStatement(KeywordTable{none}), -1);
}

TEST(KeywordTableTest, FindsExactWordsBeforeTheEmptyEntry) {
  // A list that is no statement table may hold a real word at index 0.
  const char* const classes[] = {"LIGHT", "BOLD", "", "HIDDEN", ""};
  const KeywordTable table{classes};
  EXPECT_EQ(table.find("LIGHT"), 0);
  EXPECT_EQ(table.find("BOLD"), 1);
  EXPECT_EQ(table.find("light"), -1);
  EXPECT_EQ(table.find("BOL"), -1);
  EXPECT_EQ(table.find("BOLDX"), -1);
  EXPECT_EQ(table.find(""), -1);
  EXPECT_EQ(table.find("HIDDEN"), -1);
}

}  // namespace
}  // namespace wdc::test
