// The scanners that walk the current line from the line cursor: items, words, quoted strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/reader_fixture.h"

namespace wdc::test {
namespace {

// Offset of the line cursor in the current line.
ptrdiff_t CursorAt(ReaderFixture& f) { return f.reader.cursor() - f.reader.line(); }

// The item stops right before the delimiter, so the blank in "65 " belongs to it and callers must
// expect trailing blanks. The cursor moves past the delimiter.
TEST(NextItemBeforeTest, EndsTheItemAtTheDelimiterAndKeepsBlanksBeforeIt) {
  ReaderFixture f;
  f.readLine("65 :12");
  char* item = nullptr;
  ASSERT_EQ(f.reader.nextItemBefore(':', &item), 0);
  EXPECT_STREQ(item, "65 ");
  EXPECT_STREQ(f.reader.cursor(), "12");
  EXPECT_EQ(f.output(), "");
}

TEST(NextItemBeforeTest, SkipsLeadingBlanksAndWalksAListOfPairs) {
  ReaderFixture f;
  f.readLine("  \t1:2   3 : 4");
  char* item = nullptr;
  char* word = nullptr;
  ASSERT_EQ(f.reader.nextItemBefore(':', &item), 0);
  EXPECT_STREQ(item, "1");
  ASSERT_EQ(f.reader.nextWord(&word), 0);
  EXPECT_STREQ(word, "2");
  ASSERT_EQ(f.reader.nextItemBefore(':', &item), 0);
  EXPECT_STREQ(item, "3 ");
  // -1 goes with the last word of the line, which is still delivered. It is not an error and
  // prints nothing.
  EXPECT_EQ(f.reader.nextWord(&word), -1);
  EXPECT_STREQ(word, "4");
  EXPECT_EQ(f.output(), "");
}

TEST(NextItemBeforeTest, MissingDelimiterIsReportedOnceAndLeavesTheCursor) {
  ReaderFixture f;
  f.readLine("65 12");
  char* item = nullptr;
  EXPECT_EQ(f.reader.nextItemBefore(':', &item), -1);
  // After a failure the cursor is where it was, so the text can be scanned again in another way.
  EXPECT_EQ(CursorAt(f), 0);
  EXPECT_TRUE(f.diagnostics.errorFlag());
  EXPECT_EQ(f.output(), "Error T.WD 1: Missing delimiter\r\n");
  // The delimiter is searched from the item on, not from the start of the line.
  ReaderFixture g;
  g.readLine("1:2 3");
  ASSERT_EQ(g.reader.nextItemBefore(':', &item), 0);
  EXPECT_EQ(g.reader.nextItemBefore(':', &item), -1);
  // The first item took the colon at offset 1 and left the cursor at 2. From there "2 3" has no
  // colon, and the cursor stays put.
  EXPECT_EQ(CursorAt(g), 2);
  EXPECT_EQ(g.output(), "Error T.WD 1: Missing delimiter\r\n");
}

TEST(NextWordTest, DeliversTheLastWordWithMinusOne) {
  ReaderFixture f;
  f.readLine("12 13");
  char* word = nullptr;
  EXPECT_EQ(f.reader.nextWord(&word), 0);
  EXPECT_STREQ(word, "12");
  EXPECT_EQ(f.reader.nextWord(&word), -1);
  EXPECT_STREQ(word, "13");
  EXPECT_EQ(CursorAt(f), 5);
  // On a used-up line the call can be repeated: it gives an empty word and -1, and the cursor
  // stays at the end, offset 5.
  EXPECT_EQ(f.reader.nextWord(&word), -1);
  EXPECT_STREQ(word, "");
  EXPECT_EQ(CursorAt(f), 5);
}

TEST(NextWordTest, AnyBlankEndsAWord) {
  ReaderFixture f;
  // The literal is split because a hex escape takes in all hex digits that follow: "\xFF13" would
  // be read as one number.
  f.readLine(
      "\t12\xFF"
      "13\x0B 14 ");
  char* word = nullptr;
  std::vector<std::string> words;
  int status = 0;
  while (status == 0) {
    status = f.reader.nextWord(&word);
    // Stored before the status is tested again, since the word that comes with -1 counts too.
    words.emplace_back(word);
  }
  EXPECT_EQ(status, -1);
  // The blank after "14" keeps that word from being the last, so it comes with 0 and an empty word
  // follows with -1.
  EXPECT_EQ(words, (std::vector<std::string>{"12", "13", "14", ""}));
}

struct QuotedCase {
  std::string line;
  int status;
  std::string out;
  std::string rest;  // the line from the cursor on
};

// The first non-blank character is the delimiter, whichever it is, and the next same character
// closes the string. A backslash does not protect it: "a b\" ends at the quote after the
// backslash. Without a closing delimiter the string runs to the end of the line. A line of blanks
// gives -2 and prints no message.
TEST(ScanQuotedTest, CopiesUpToTheClosingDelimiter) {
  const std::vector<QuotedCase> cases = {
      {"\"abc\" more", 0, "abc", " more"},
      {"  \"abc\"", 0, "abc", ""},
      {"\"abc", 0, "abc", ""},
      {"\"\"x", 0, "", "x"},
      {"\"a b\\\"c\"", 0, "a b\\", "c\""},
      {"\"<27>\"", 0, "<27>", ""},
      {"'x'y", 0, "x", "y"},
      {"\"", 0, "", ""},
      {"   ", -2, "", ""},
      {"", -2, "", ""},
  };
  for (const QuotedCase& c : cases) {
    SCOPED_TRACE(c.line);
    ReaderFixture f;
    f.readLine(c.line);
    // Filled with a non-zero byte, so the comparison fails if the terminating zero is not written.
    std::string out(SourceReader::kLineLength + 1, '\x55');
    EXPECT_EQ(f.reader.scanQuoted(out.data()), c.status);
    // With -2 the buffer's content is left unchecked, so callers should not rely on it.
    if (c.status == 0) {
      EXPECT_EQ(std::string(out.c_str()), c.out);
    }
    EXPECT_EQ(std::string(f.reader.cursor()), c.rest);
    EXPECT_EQ(f.output(), "");
  }
}

TEST(ScanQuotedTest, ACommentAfterTheQuotedStringStaysOnTheLine) {
  // The opening quote comes before the "!", so the line is kept whole.
  ReaderFixture f;
  f.readLine("\"abc\" ! note");
  char out[SourceReader::kLineLength + 1];
  ASSERT_EQ(f.reader.scanQuoted(out), 0);
  EXPECT_STREQ(out, "abc");
  char* word = nullptr;
  EXPECT_EQ(f.reader.nextWord(&word), 0);
  // The scanner gives the "!" no special meaning here, so the comment arrives as ordinary words.
  EXPECT_STREQ(word, "!");
  EXPECT_EQ(f.reader.nextWord(&word), -1);
  EXPECT_STREQ(word, "note");
}

TEST(ScanQuotedTest, AFullLineFitsTheBuffer) {
  ReaderFixture f;
  // With the opening quote the line is 256 characters, the longest that is read whole. The 255
  // copied characters and their zero fit the buffer of kLineLength + 1.
  const std::string text(255, 'q');
  f.readLine("\"" + text);
  std::vector<char> out(SourceReader::kLineLength + 1);
  ASSERT_EQ(f.reader.scanQuoted(out.data()), 0);
  EXPECT_EQ(std::string(out.data()), text);
}

}  // namespace
}  // namespace wdc::test
