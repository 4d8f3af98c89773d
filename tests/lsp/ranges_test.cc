// Range formatting, semantic tokens of a range and as edits, and the record number of each
// block as an inlay hint.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client.h"
#include "compile_in_memory.h"
#include "fixture.h"
#include "format/format.h"
#include "lsp/text.h"

namespace wdc::test {
namespace {

// Asks the server for range formatting, semantic tokens and inlay hints, and checks each answer
// against a reference made another way: the formatter's layout of the whole text, the full list of
// tokens, or the records of the compiled driver. Edits are not compared as such but applied, by
// Apply to a text and by Edited to token numbers, and the outcome is compared. Hints reduces an
// answer to short strings, and Word reads the driver's bytes.
json Range(int fromLine, int fromCharacter, int toLine, int toCharacter) {
  return {{"start", {{"line", fromLine}, {"character", fromCharacter}}},
          {"end", {{"line", toLine}, {"character", toCharacter}}}};
}

// The text with the edits made; the texts here are ASCII, so a character is a byte.
std::string Apply(std::string text, const json& edits) {
  // The positions of all edits refer to the text before any of them. Going from the last to the
  // first keeps the earlier positions valid, as long as the edits come in ascending order.
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
    // Made anew for each edit, because the replacement before it has moved the line starts after
    // it.
    lsp::LineIndex index(text, lsp::CodePage::k850, lsp::PositionEncoding::kUtf16);
    auto at = [&](const json& p) {
      return index.ToOffset({p["line"].get<uint32_t>(), p["character"].get<uint32_t>()});
    };
    uint64_t start = at((*e)["range"]["start"]), end = at((*e)["range"]["end"]);
    text.replace(start, end - start, (*e)["newText"].get<std::string>());
  }
  return text;
}

// Splits as the layout does, where LF CR is a single end. Each line keeps its end, so a changed
// line end shows up in a comparison too.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    format::Line l = format::NextLine(text, &at);
    lines.push_back(std::string(l.text) + std::string(l.end));
  }
  return lines;
}

TEST(RangeFormatting, OnlyTheLinesTheRangeTouchesTakeTheLayout) {
  const std::string crlf =
      "COMMANDS\r\n RESET <27>E\r\n  BOLD_ON   \"x\"\r\n BOLD_OFF <27>Y\r\nEND_COMMANDS\r\n";
  // LF CR is one line end to the layout, two to the protocol.
  const std::string lfcr = "COMMANDS\n\r RESET <27>E\n\r  BOLD_ON   \"x\"\n\rEND_COMMANDS\n\r";
  struct Case {
    const char* name;
    std::string text;
    json range;
    std::set<size_t> lines;  // the lines of the layout that change
  };
  const Case cases[] = {
      {"within one line", crlf, Range(2, 3, 2, 5), {2}},
      {"an empty range", crlf, Range(1, 0, 1, 0), {1}},
      {"two lines", crlf, Range(1, 4, 2, 1), {1, 2}},
      {"ending where a line starts", crlf, Range(1, 0, 2, 0), {1}},
      {"backwards", crlf, Range(3, 2, 2, 2), {2, 3}},
      {"lines already laid out", crlf, Range(0, 0, 0, 8), {}},
      {"past the end", crlf, Range(3, 0, 99, 0), {3}},
      {"line feed and carriage return", lfcr, Range(4, 0, 4, 3), {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json params = {{"textDocument", {{"uri", Client::kUri}}}, {"range", c.range}};
    Replies r = Client()
                    .initialize()
                    .open(c.text)
                    .request(1, "textDocument/rangeFormatting", params)
                    .shutdownAndExit()
                    .run();
    json edits = r.result(1);
    ASSERT_TRUE(edits.is_array());
    EXPECT_LE(edits.size(), 1u);
    std::vector<std::string> before = Lines(c.text);
    std::vector<std::string> after = Lines(Apply(c.text, edits));
    std::vector<std::string> laidOut = Lines(format::FormatSource(c.text));
    // The lines are compared by index below, so the edit may neither add nor remove one.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i], c.lines.count(i) ? laidOut[i] : before[i]) << "line " << i;
      // A listed line must differ from its layout to begin with, or the check above would pass
      // without any edit.
      if (c.lines.count(i)) {
        EXPECT_NE(before[i], laidOut[i]) << "line " << i;
      }
    }
  }
}

std::vector<uint32_t> Numbers(const json& data) { return data.get<std::vector<uint32_t>>(); }

// Runs a whole session for one request and returns its result. The text is opened afresh each
// time, so nothing carries over between calls.
json Tokens(const std::string& text, const std::string& method, const json& params) {
  return Client()
      .initialize()
      .open(text)
      .request(1, method, params)
      .shutdownAndExit()
      .run()
      .result(1);
}

TEST(SemanticTokens, ARangeHasTheTokensThatReachIntoIt) {
  const std::string text = Join(kDriverLines);
  // Holds the whole semanticTokensProvider, not just the legend, which is its member "legend".
  // DecodeTokens needs that member to turn type numbers into names.
  json legend = Client().initialize().shutdownAndExit().run().result(
      1000)["capabilities"]["semanticTokensProvider"];
  EXPECT_EQ(legend["range"], true);
  EXPECT_EQ(legend["full"]["delta"], true);
  std::vector<SemanticToken> all = DecodeTokens(
      Tokens(text, "textDocument/semanticTokens/full", Client::document()), legend["legend"]);
  struct Case {
    json range;
    uint32_t firstLine, lastLine;
  };
  const Case cases[] = {
      {Range(6, 0, 9, 0), 6, 8},  // the lines of the WIDTHS block, not the next line
      {Range(7, 6, 7, 7), 7, 7},  // one token, "60", though the range starts inside it
      {Range(2, 1, 2, 1), 2, 1},  // empty: no token
      {Range(30, 0, 99, 0), 30, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range.dump());
    json params = {{"textDocument", {{"uri", Client::kUri}}}, {"range", c.range}};
    json result = Tokens(text, "textDocument/semanticTokens/range", params);
    std::vector<SemanticToken> expected;
    uint64_t from = c.range["start"]["character"], to = c.range["end"]["character"];
    for (const SemanticToken& t : all) {
      if (t.line < c.firstLine || t.line > c.lastLine) continue;
      // Columns matter only for a range within one line; the longer ranges here start and end at
      // character 0. Ends are exclusive: a token at 4 of length 2 covers 4 and 5, so it is left
      // out when the range starts at 6 and kept when it starts at 5.
      if (c.firstLine == c.lastLine && (t.character + t.length <= from || t.character >= to))
        continue;
      expected.push_back(t);
    }
    EXPECT_EQ(DecodeTokens(result, legend["legend"]), expected);
  }
}

// The tokens after applying a delta's edits to those before.
std::vector<uint32_t> Edited(std::vector<uint32_t> data, const json& edits) {
  // Starts and counts are indexes into the flat array of numbers, five to a token, as it was
  // before any edit. So the last edit is made first, as in Apply.
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
    size_t start = (*e)["start"], count = (*e)["deleteCount"];
    // An edit that only deletes may come without data, which then counts as an empty list.
    std::vector<uint32_t> inserted = Numbers(e->value("data", json::array()));
    data.erase(data.begin() + static_cast<long>(start),
               data.begin() + static_cast<long>(start + count));
    data.insert(data.begin() + static_cast<long>(start), inserted.begin(), inserted.end());
  }
  return data;
}

TEST(SemanticTokens, ADeltaEditsTheTokensSentBefore) {
  const std::string text = Join(kDriverLines);
  auto change = [](const json& range, const std::string& replacement) {
    return json{{"textDocument", {{"uri", Client::kUri}, {"version", 2}}},
                {"contentChanges", {{{"range", range}, {"text", replacement}}}}};
  };
  struct Case {
    const char* name;
    json change;  // null: none
  };
  // A token is coded by its distance from the one before, so a line put in at the top need not
  // change the numbers of the tokens far below. The other cases change tokens in the middle, drop
  // some at the end, or alter how the lines after an early end are read.
  const Case cases[] = {
      {"a line in the middle", change(Range(7, 4, 7, 9), "65:61 67:2")},
      {"a line at the start", change(Range(0, 0, 0, 0), "! new\r\n")},
      {"the last line taken away", change(Range(32, 0, 33, 0), "")},
      {"a block closed early", change(Range(2, 0, 2, 0), "END_COMMANDS\r\n")},
      {"nothing", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Left without a shutdown because it is used twice: one copy is ended to learn the result id,
    // another goes on with the change and the delta.
    Client first;
    first.initialize().open(text).request(1, "textDocument/semanticTokens/full",
                                          Client::document());
    // The server answers alike each time, so a second session with the same start may ask for
    // the delta from the id the first one gave.
    json before = Client(first).shutdownAndExit().run().result(1);
    ASSERT_TRUE(before["resultId"].is_string());
    Client second = first;
    if (!c.change.is_null()) second.notify("textDocument/didChange", c.change);
    json delta = {{"textDocument", {{"uri", Client::kUri}}},
                  {"previousResultId", before["resultId"]}};
    json stale = {{"textDocument", {{"uri", Client::kUri}}}, {"previousResultId", "none"}};
    // The delta is asked for before the full tokens, while the id of request 1 is still the newest
    // one given. Request 3 then supplies the reference for both deltas.
    Replies r = second.request(2, "textDocument/semanticTokens/full/delta", delta)
                    .request(3, "textDocument/semanticTokens/full", Client::document())
                    .request(4, "textDocument/semanticTokens/full/delta", stale)
                    .shutdownAndExit()
                    .run();
    json edits = r.result(2)["edits"];
    ASSERT_TRUE(edits.is_array());
    EXPECT_EQ(Edited(Numbers(before["data"]), edits), Numbers(r.result(3)["data"]));
    // Edits are empty, and the id stays the same, exactly when there was no change. A new case
    // must therefore alter at least one token.
    EXPECT_EQ(edits.empty(), c.change.is_null());
    EXPECT_EQ(r.result(2)["resultId"] == before["resultId"], c.change.is_null());
    // An id the server does not know gives the tokens whole.
    EXPECT_EQ(r.result(4)["data"], r.result(3)["data"]);
  }
}

std::vector<std::string> Hints(const Replies& r, int id) {
  std::vector<std::string> got;
  for (const json& h : r.result(id)) {
    std::string label = h["label"];
    // Tests for a prefix: rfind from position 0 can match only at the start. Hints of other kinds
    // are skipped.
    if (label.rfind("record", 0) != 0) continue;
    got.push_back(std::to_string(h["position"]["line"].get<int>()) + ":" +
                  std::to_string(h["position"]["character"].get<int>()) + " " + label);
  }
  return got;
}

// The range ends at character 0 of line `lines`, so it covers the whole text when `lines` is at
// least its number of lines.
json AllHints(int lines) {
  return {{"textDocument", {{"uri", Client::kUri}}}, {"range", Range(0, 0, lines, 0)}};
}

// The low byte comes first: 0x34 followed by 0x12 gives 0x1234. Both bytes must lie within the
// vector.
uint16_t Word(const std::vector<uint8_t>& d, size_t at) {
  return static_cast<uint16_t>(d[at] | d[at + 1] << 8);
}

TEST(InlayHints, TheRecordEachBlockBecomes) {
  const std::string text =
      "COMMANDS\r\n"
      "    RESET <27>E\r\n"
      "END_COMMANDS\r\n"
      "WIDTHS w ! the width table\r\n"
      "    65:60\r\n"
      "END_WIDTHS\r\n"
      "TYPEFACE \"Sans\"\r\n"
      "    NAME \"Sans\"\r\n"
      "    TYPE HELVETICA\r\n"
      "    PROPORTIONAL\r\n"
      "    FONT\r\n"
      "        HEIGHT 12PT\r\n"
      "        WIDTH w\r\n"
      "        COMMAND \"<27>(s4148T\"\r\n"
      "    END_FONT\r\n"
      "END_TYPEFACE\r\n"
      "MODEL\r\n"
      "    NAME \"LP 100\"\r\n"
      "    MIN_X 300\r\n"
      "    MIN_Y 300\r\n"
      "    TYPEFACE \"Sans\"\r\n"
      "END_MODEL\r\n";
  Replies r = Client()
                  .initialize({{"recordNumbers", true}})
                  .open(text)
                  .request(1, "textDocument/inlayHint", AllHints(20))
                  .shutdownAndExit()
                  .run();
  // The numbers start at 2, since record 1 is the header. Each hint stands behind the block's name
  // and before a comment: `WIDTHS w` ends at character 8, `TYPEFACE "Sans"` at 15. The FONT inside
  // the typeface gets no number of its own.
  const std::vector<std::string> expected = {"0:8 record 2", "3:8 record 3", "6:15 record 4",
                                             "16:5 record 5"};
  EXPECT_EQ(Hints(r, 1), expected);
  // The driver has these records: the width table is 256 bytes long, the header's model entry
  // names the model's record, and that lists the typeface's.
  Compiled compiled = CompileSource(text);
  ASSERT_TRUE(compiled.driver.has_value()) << compiled.console;
  const std::vector<uint8_t>& d = *compiled.driver;
  size_t table = Word(d, 0);
  ASSERT_EQ(Word(d, 2), 2 * 6);
  // The first word of the driver says where the table of records starts. Its entries take two
  // bytes and records count from 1, so record 3 is looked up at table + 4.
  auto record = [&](int n) { return Word(d, table + 2 * static_cast<size_t>(n - 1)); };
  EXPECT_EQ(record(4) - record(3), 256);
  // 5 and 4 are the numbers that the hints gave to MODEL and TYPEFACE, so this ties what the
  // editor shows to what the compiler writes.
  EXPECT_EQ(Word(d, record(1) + 10), 5);
  EXPECT_EQ(Word(d, record(5) + 12), 4);
}

TEST(InlayHints, RecordNumbersAreShownUnlessTurnedOffAndEndAtTheLastRecord) {
  const std::string text = Join(kDriverLines);
  // Shown unless the client turns them off, at the start or by a setting.
  Replies r =
      Client()
          .initialize()
          .open(text)
          .request(1, "textDocument/inlayHint", AllHints(40))
          .notify("workspace/didChangeConfiguration",
                  {{"settings", {{"wdr", {{"recordNumbers", false}}}}}})
          .request(2, "textDocument/inlayHint", AllHints(40))
          .notify("workspace/didChangeConfiguration",
                  {{"settings", {{"wdr", {{"recordNumbers", true}}}}}})
          .request(3, "textDocument/inlayHint",
                   {{"textDocument", {{"uri", Client::kUri}}}, {"range", Range(9, 0, 11, 99)}})
          .shutdownAndExit()
          .run();
  // Requests 1 to 3 share one session, so the differences between their answers come from the
  // settings sent in between, with the document open all along.
  const std::vector<std::string> all = {"1:8 record 2", "6:8 record 3", "9:12 record 4",
                                        "12:10 record 5", "27:5 record 6"};
  EXPECT_EQ(Hints(r, 1), all);
  EXPECT_TRUE(Hints(r, 2).empty());
  EXPECT_EQ(Hints(r, 3), std::vector<std::string>({"9:12 record 4"}));
  Replies off = Client()
                    .initialize({{"recordNumbers", false}})
                    .open(text)
                    .request(1, "textDocument/inlayHint", AllHints(40))
                    .shutdownAndExit()
                    .run();
  EXPECT_TRUE(Hints(off, 1).empty());
  // A driver has at most 100 records: the 100th block would be record 101.
  std::string many;
  for (int i = 0; i < 100; ++i) many += "COMMANDS\r\nEND_COMMANDS\r\n";
  Replies m = Client()
                  .initialize()
                  .open(many)
                  .request(1, "textDocument/inlayHint", AllHints(200))
                  .shutdownAndExit()
                  .run();
  std::vector<std::string> hints = Hints(m, 1);
  // Stops the test here on a wrong count, since back() needs a list that is not empty.
  ASSERT_EQ(hints.size(), 99u);
  EXPECT_EQ(hints.back(), "196:8 record 100");
  // A setting that is not true or false changes nothing.
  Replies bad = Client().initialize({{"recordNumbers", "yes"}}).shutdownAndExit().run();
  // Given as an option of initialize, a value of the wrong type makes the whole request fail, so
  // id 1000 carries an error and no capabilities.
  EXPECT_TRUE(bad.response(1000).contains("error"));
}

}  // namespace
}  // namespace wdc::test
