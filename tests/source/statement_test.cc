// The comment rule, statement splitting and keyword lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/keywords.h"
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

// What a lookup must return: the first entry before the empty one that equals the word.
int FirstEqual(const KeywordTable& table, const std::string& word) {
  for (int i = 0; table.words[i][0] != 0; ++i) {
    if (word == table.words[i]) return i;
  }
  return -1;
}

TEST(KeywordTableTest, EveryTableFindsItsWordsAndNoNearMiss) {
  const KeywordTable tables[] = {kTopLevelKeywords, kCommandsKeywords,   kTypefaceKeywords,
                                 kFontKeywords,     kTranslatesKeywords, kWidthsKeywords,
                                 kModelKeywords,    kTypefaceClassList};
  for (const KeywordTable& table : tables) {
    for (int i = 0; table.words[i][0] != 0; ++i) {
      const std::string word = table.words[i];
      SCOPED_TRACE(word);
      EXPECT_EQ(table.find(word.c_str()), i);
      std::vector<std::string> misses = {word + "X", word + "_", word + word, "_" + word};
      for (size_t n = 0; n < word.size(); ++n) misses.push_back(word.substr(0, n));
      for (size_t n = 0; n < word.size(); ++n) {
        std::string off = word;
        off[n] = static_cast<char>(off[n] + 1);
        misses.push_back(off);
        off[n] = static_cast<char>(word[n] | 0x20);  // a letter left unfolded
        misses.push_back(off);
      }
      for (const std::string& miss : misses) {
        SCOPED_TRACE(miss);
        EXPECT_EQ(table.find(miss.c_str()), FirstEqual(table, miss));
      }
    }
    EXPECT_EQ(table.find(""), -1);
    EXPECT_EQ(table.find(std::string(256, 'A').c_str()), -1);
    EXPECT_EQ(table.find((std::string(table.words[1]) + std::string(255, 'S')).c_str()), -1);
  }
}

// A line is passed over only when its keyword, as the splitter finds it, is none of the
// words; the lines the fast scan cannot judge are read in full.
struct SkipCase {
  std::string line;
  bool read;
};

TEST(SkipLineUnlessTest, PassesOverTheLinesWhoseKeywordIsNoneOfTheWords) {
  const char* const words[] = {"END_COMMANDS", "FLAGS", "USE_DYL", ""};
  const KeywordTable table{words};
  const std::vector<SkipCase> cases = {
      {"FLAGS 1", true},
      {"  flags\t2", true},
      {"\tUse_Dyl", true},
      {"\xFF"
       "FLAGS",
       true},  // 0xFF is a blank
      {"FLAGS!comment", true},
      {"END_COMMANDS", true},
      {"FLAGSX", false},
      {"FLAG", false},
      {"FLAGS\"!", false},  // the quote keeps the "!" in the keyword
      {"FL!AGS", false},
      {"x FLAGS", false},
      {"! FLAGS", false},
      {"", false},
      {"   ", false},
      {"END_COMMANDSX", false},
      {"NAME \"FLAGS\"", false},
      {std::string(40, 'F'), false},  // cut to a keyword's length, still none of them
      {"FLAGS" + std::string(40, 'S'), false},
      {std::string("FLAGS\0", 6), true},
      {"\x1A"
       "FLAGS",
       true},  // a Ctrl-Z that starts the line is a character
      {std::string(300, ' ') + "FLAGS", true},
  };
  // Each line follows one read already, so that it lies in the block the reader holds.
  auto open = [](ReaderFixture& f, const std::string& line) {
    return f.openSource("FIRST\r\n" + line + "\r\nNEXT\r\n") && f.reader.nextLine() == 5;
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.line);
    ReaderFixture f, exact;
    ASSERT_TRUE(open(f, c.line));
    ASSERT_TRUE(open(exact, c.line));
    exact.reader.nextLine();
    int s = f.reader.skipLineUnless(words);
    // A reader whose block cannot hold the line whole reads every line in full.
    if (SourceReader::kBlockSize > 1024) {
      EXPECT_EQ(s, c.read ? 1 : 0);
    }
    EXPECT_EQ(f.reader.lineNumber(), 2);
    if (s == 1) {
      EXPECT_STREQ(f.reader.lineText(), exact.reader.lineText());
    } else {
      EXPECT_EQ(s, 0);
      EXPECT_LE(exact.reader.splitStatement(table), 0);
    }
    EXPECT_EQ(f.reader.nextLine(), 4);
    EXPECT_STREQ(f.reader.lineText(), "NEXT");
    EXPECT_EQ(f.reader.lineNumber(), 3);
  }
  ReaderFixture f;
  ASSERT_TRUE(f.openSource("FLAGS"));  // no line end: the end of the source
  EXPECT_EQ(f.reader.skipLineUnless(words), -36);
}

}  // namespace
}  // namespace wdc::test
