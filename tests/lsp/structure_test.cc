// Highlights, selection ranges and inlay hints on the small driver and on a few lines of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client.h"
#include "fixture.h"

namespace wdc::test {
namespace {

Replies Ask(const std::string& text, const std::string& method, const json& params) {
  return Client().initialize().open(text).request(1, method, params).shutdownAndExit().run();
}

// A range as "line:character-line:character".
std::string Text(const json& range) {
  auto at = [](const json& p) {
    return std::to_string(p["line"].get<int>()) + ":" + std::to_string(p["character"].get<int>());
  };
  return at(range["start"]) + "-" + at(range["end"]);
}

TEST(DocumentHighlight, TheDefinitionAndEveryUseOfTheName) {
  struct Case {
    int line, character;
    std::vector<std::string> ranges;  // each with its kind: W(rite) for the definition, R(ead)
                                      // for a use; the definition first
  };
  const Case cases[] = {
      {23, 20, {"6:7-6:8 W", "19:20-19:21 R", "23:20-23:21 R"}},
      {12, 9, {"12:9-12:10 W", "31:16-31:17 R"}},
      {31, 18, {"31:18-31:19 R"}},  // a name no block bears is still its own uses
      {0, 3, {}},                   // a comment
      {18, 8, {}},                  // a keyword
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.character));
    json result =
        Ask(Join(kDriverLines), "textDocument/documentHighlight", Client::at(c.line, c.character))
            .result(1);
    std::vector<std::string> got;
    for (const json& h : result) got.push_back(Text(h["range"]) + (h["kind"] == 3 ? " W" : " R"));
    EXPECT_EQ(got, c.ranges);
  }
}

TEST(SelectionRanges, WordLineBlockDocument) {
  struct Case {
    int line, character;
    std::vector<std::string> chain;  // the innermost first
  };
  const Case cases[] = {
      // A name in a FONT block: the FONT block, then its TYPEFACE block.
      {19, 20, {"19:20-19:21", "19:0-19:21", "17:4-20:33", "12:0-26:12", "0:0-33:0"}},
      {7, 5, {"7:4-7:6", "7:0-7:15", "6:0-8:10", "0:0-33:0"}},
      {0, 3, {"0:0-0:24", "0:0-33:0"}},  // a comment: its line is outside every block
  };
  json positions = json::array();
  for (const Case& c : cases) positions.push_back({{"line", c.line}, {"character", c.character}});
  json result = Ask(Join(kDriverLines), "textDocument/selectionRange",
                    {{"textDocument", {{"uri", Client::kUri}}}, {"positions", positions}})
                    .result(1);
  ASSERT_EQ(result.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    std::vector<std::string> got;
    for (const json* r = &result[i]; r->is_object(); r = &(*r)["parent"]) {
      got.push_back(Text((*r)["range"]));
      if (!r->contains("parent")) break;
    }
    EXPECT_EQ(got, cases[i].chain);
  }
  // An empty document has the position alone.
  json empty = Ask("", "textDocument/selectionRange",
                   {{"textDocument", {{"uri", Client::kUri}}},
                    {"positions", {{{"line", 0}, {"character", 0}}}}})
                   .result(1);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(Text(empty[0]["range"]), "0:0-0:0");
}

TEST(InlayHints, EscapesAndFoldedNamesInTheRange) {
  const std::string text =
      "WIDTHS w\r\n"
      "    65:60\r\n"
      "END_WIDTHS\r\n"
      "TYPEFACE A\r\n"
      "    PROPORTIONAL\r\n"
      "    FONT\r\n"
      "        WIDTH       w\r\n"
      "        COMMAND     \"<27>(s<3>B<65>\"\r\n"
      "    END_FONT\r\n"
      "END_TYPEFACE\r\n";
  struct Case {
    int from, to;  // lines of the range asked for
    std::vector<std::string> hints;
  };
  const Case cases[] = {
      {0,
       10,
       {"0:8 = W", "0:8 record 2", "3:10 record 3", "6:21 = W", "7:25 ESC", "7:30 ETX", "7:35 A"}},
      {6, 6, {"6:21 = W"}},
      {3, 5, {"3:10 record 3"}},  // "A" is written in capitals already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
    json params = {{"textDocument", {{"uri", Client::kUri}}},
                   {"range",
                    {{"start", {{"line", c.from}, {"character", 0}}},
                     {"end", {{"line", c.to}, {"character", 100}}}}}};
    json result = Ask(text, "textDocument/inlayHint", params).result(1);
    std::vector<std::string> got;
    for (const json& h : result) {
      got.push_back(std::to_string(h["position"]["line"].get<int>()) + ":" +
                    std::to_string(h["position"]["character"].get<int>()) + " " +
                    h["label"].get<std::string>());
    }
    EXPECT_EQ(got, c.hints);
  }
}

}  // namespace
}  // namespace wdc::test
