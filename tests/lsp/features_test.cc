// Each method of the server on a small driver: diagnostics, names, symbols, hovers, completion.
#include <gtest/gtest.h>

#include <algorithm>

#include "client.h"
#include "fixture.h"
#include "format/format.h"
#include "lsp/handlers.h"

namespace wdc::test {
namespace {

// The fixture opened, one request sent, and the server's replies.
Replies Ask(const std::string& method, const json& params) {
  // Each call is a fresh client and a whole run of the server, so no request sees the state of
  // another. The answer is under id 1.
  return Client()
      .initialize()
      .open(Join(kDriverLines))
      .request(1, method, params)
      .shutdownAndExit()
      .run();
}

std::vector<std::string> Labels(const json& items) {
  std::vector<std::string> out;
  for (const json& i : items) out.push_back(i["label"]);
  return out;
}

bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(Diagnostics, EveryErrorOnItsLineWithTheCompilersText) {
  // Version 7 differs from the default of 1, so the check below shows that the publication repeats
  // the version of the open.
  Replies r = Client().initialize().open(Join(kDriverLines), 7).shutdownAndExit().run();
  std::vector<json> published = r.notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0]["uri"], Client::kUri);
  EXPECT_EQ(published[0]["version"], 7);
  json d = Errors(published[0]["diagnostics"]);
  ASSERT_EQ(d.size(), 2u);
  struct Expected {
    size_t line;
    const char* message;
  };
  // Lines count from 0 as in the protocol, so 31 is the line an editor shows as 32.
  const Expected expected[] = {{4, "Illegal command BOLDON"}, {31, "Illegal TYPEFACE"}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(d[i]["message"], expected[i].message);
    EXPECT_EQ(d[i]["severity"], 1);
    EXPECT_EQ(d[i]["range"]["start"]["line"], expected[i].line);
    EXPECT_EQ(d[i]["range"]["end"]["line"], expected[i].line);
    // A range may stop short of the end of its line but must not run past it.
    EXPECT_LE(d[i]["range"]["end"]["character"].get<size_t>(),
              kDriverLines[expected[i].line].size());
  }
}

// A warning's name becomes its code, its notes related information, and byte columns become
// positions of the line; a line past the last is the end of the source.
TEST(Diagnostics, WarningsCarryTheirNameAndNotes) {
  // The document and its finding are built by hand and given straight to PublishDiagnostics, so
  // the test rests on no check of the linter.
  lsp::World world;
  lsp::Document d;
  d.uri = Client::kUri;
  d.bytes = "COMMANDS\r\n    RESET  \x82<27>E\r\nEND_COMMANDS\r\n";
  d.index = lsp::LineIndex(d.bytes, lsp::CodePage::k850, lsp::PositionEncoding::kUtf8);
  d.analysis = lsp::Analyze(d.bytes);
  lint::Finding warning;
  warning.severity = lint::Severity::kWarning;
  // Columns count from 1 in bytes: column 13 is byte offset 12, and the two-unit character before
  // it moves that to character 13. The end, 17, is offset 16 and becomes 17 likewise. That the
  // numbers come out equal is chance; the line goes from 2 to 1.
  warning.where = {2, 13, 17};  // <27>, after a byte that is two units of UTF-8
  warning.text = "a made-up warning";
  warning.name = "made-up";
  warning.notes = {{{1, 0, 0}, "the block begins here"}, {{9, 0, 0}, "and ends nowhere"}};
  d.findings = {warning};
  json published = json::parse(lsp::PublishDiagnostics(world, d))["params"];
  ASSERT_EQ(published["diagnostics"].size(), 1u);
  json w = published["diagnostics"][0];
  EXPECT_EQ(w["severity"], 2);
  EXPECT_EQ(w["code"], "made-up");
  EXPECT_EQ(w["range"], json::parse(R"({"start":{"line":1,"character":13},)"
                                    R"("end":{"line":1,"character":17}})"));
  ASSERT_EQ(w["relatedInformation"].size(), 2u);
  EXPECT_EQ(w["relatedInformation"][0]["message"], "the block begins here");
  EXPECT_EQ(w["relatedInformation"][0]["location"]["uri"], Client::kUri);
  EXPECT_EQ(w["relatedInformation"][0]["location"]["range"]["start"],
            json({{"line", 0}, {"character", 0}}));
  EXPECT_EQ(w["relatedInformation"][1]["location"]["range"]["start"],
            json({{"line", 3}, {"character", 0}}));
}

TEST(Diagnostics, FollowChangesAndCloses) {
  // A change without a range is the whole new text. The open, the change and the close give one
  // publication each, in that order, which is what the indexes below rely on.
  Replies r = Client()
                  .initialize()
                  .open(Join(kDriverLines))
                  .notify("textDocument/didChange",
                          {{"textDocument", {{"uri", Client::kUri}, {"version", 2}}},
                           {"contentChanges", {{{"text", "WIDTHS W\r\n    65:30\r\n"}}}}})
                  .notify("textDocument/didClose", Client::document())
                  .shutdownAndExit()
                  .run();
  std::vector<json> published = r.notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 3u);
  json changed = Errors(published[1]["diagnostics"]);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0]["message"], "Missing END_WIDTHS");
  // Line 3 of a source of two lines: the end of the source.
  EXPECT_EQ(changed[0]["range"]["start"], json({{"line", 2}, {"character", 0}}));
  // Closing publishes an empty list, so that the editor drops what it still shows for the
  // document.
  EXPECT_TRUE(published[2]["diagnostics"].empty());
}

// A position past its line's end is that end, and one past the last line the end of the text,
// even past 32 bits: in the ranges of changes as in the positions of requests.
TEST(Diagnostics, PositionsPastTheEndAreTheEnd) {
  // The low 32 bits of this number are all zero: cut to 32 bits it would read as 0 and point to
  // the start of a line or of the text instead of the end.
  const int64_t huge = int64_t{1} << 40;
  json range = {{"start", {{"line", 1}, {"character", huge}}},
                {"end", {{"line", huge}, {"character", huge}}}};
  Replies r =
      Client()
          .initialize()
          .open("COMMANDS\r\n    RESET \"<27>\" ! x\r\n! gone")
          .notify("textDocument/didChange",
                  {{"textDocument", {{"uri", Client::kUri}, {"version", 2}}},
                   {"contentChanges", {{{"range", range}, {"text", "\r\nEND_COMMANDS\r\n"}}}}})
          .request(1, "textDocument/hover", Client::at(huge, huge))
          .request(2, "textDocument/hover", Client::at(1, huge))
          .shutdownAndExit()
          .run();
  std::vector<json> published = r.notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 2u);
  // The block is not closed in the opened text, so there are errors at first; they go away only if
  // the change lands where it should.
  EXPECT_FALSE(Errors(published[0]["diagnostics"]).empty());
  EXPECT_TRUE(Errors(published[1]["diagnostics"]).empty()) << published[1];
  for (int id : {1, 2}) {
    // The result itself may be null; what counts is that the server answers with a result and not
    // with an error.
    EXPECT_TRUE(r.response(id).contains("result")) << r.response(id);
  }
}

// Changes of ranges apply in order, counted in the negotiated encoding over the editor's
// text; a whole text replaces everything before it.
TEST(Diagnostics, FollowChangesOfRanges) {
  auto range = [](int l0, int c0, int l1, int c1) {
    return json{{"start", {{"line", l0}, {"character", c0}}},
                {"end", {{"line", l1}, {"character", c1}}}};
  };
  auto change = [](int version, const json& changes) {
    return json{{"textDocument", {{"uri", Client::kUri}, {"version", version}}},
                {"contentChanges", changes}};
  };
  // U+1D11E is two units of UTF-16 and four bytes of UTF-8; code page 850 makes it "?".
  const std::string text = "COMMANDS\r\n    RESET \"\xF0\x9D\x84\x9E\" ! x\r\nEND_COMMANDS\r\n";
  for (const char* encoding : {"utf-16", "utf-8"}) {
    // The opening quote is at 10 and the character begins at 11. It takes two units of UTF-16,
    // which puts the closing quote at 13, or four of UTF-8, which puts it at 15.
    int past = std::string(encoding) == "utf-16" ? 13 : 15;  // the closing quote
    Replies r =
        Client()
            .initialize(nullptr, json::array({encoding}))
            .open(text)
            // RESET becomes RESEX, then the text after the closing quote becomes "X",
            // then a new line BAD goes in before END_COMMANDS.
            .notify("textDocument/didChange",
                    change(2, {{{"range", range(1, 8, 1, 9)}, {"text", "X"}},
                               {{"range", range(1, past + 1, 1, 100)}, {"text", " X"}},
                               {{"range", range(2, 0, 2, 0)}, {"text", "BAD\r\n"}}}))
            .request(1, "textDocument/semanticTokens/full", Client::document())
            .notify("textDocument/didChange",
                    change(3, {{{"text", "COMMANDS\r\n"}},
                               {{"range", range(1, 0, 1, 0)}, {"text", "END_COMMANDS\r\n"}}}))
            .shutdownAndExit()
            .run();
    SCOPED_TRACE(encoding);
    std::vector<json> published = r.notifications("textDocument/publishDiagnostics");
    ASSERT_EQ(published.size(), 3u);
    json errors = Errors(published[1]["diagnostics"]);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0]["message"], "Illegal command RESEX");
    EXPECT_EQ(errors[1]["message"], "Illegal command BAD");
    EXPECT_EQ(errors[1]["range"]["start"]["line"], 2);
    EXPECT_EQ(published[1]["version"], 2);
    // Line 1 ends in the X that replaced the comment.
    json legend = r.result(1000)["capabilities"]["semanticTokensProvider"]["legend"];
    std::vector<SemanticToken> line1;
    for (const SemanticToken& t : DecodeTokens(r.result(1), legend)) {
      if (t.line == 1) line1.push_back(t);
    }
    ASSERT_FALSE(line1.empty());
    // A space follows the closing quote and then the X, hence two past the quote: 15 in UTF-16, 17
    // in UTF-8.
    EXPECT_EQ(line1.back().character, static_cast<uint32_t>(past + 2));
    EXPECT_EQ(line1.back().length, 1u);
    // Had the range missed the "!", the X would still be part of the comment.
    EXPECT_NE(line1.back().type, "comment");
    EXPECT_TRUE(Errors(published[2]["diagnostics"]).empty());
  }
}

TEST(Diagnostics, ALineEndsWhereTheCompilerEndsIt) {
  // LF CR is one line end to the compiler, two to the protocol.
  Replies r =
      Client().initialize().open("COMMANDS\n\rX\n\rEND_COMMANDS\n\r").shutdownAndExit().run();
  json d = r.errors();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["message"], "Illegal command X");
  EXPECT_EQ(d[0]["range"]["start"]["line"], 2);
}

TEST(Definition, FromEachKindOfUseToTheBlock) {
  struct Case {
    int line, character, defLine, defStart;
  };
  // Each case gives the cursor and then the start of the name in the opening line of the block:
  // WIDTHS and a space put it at 7, TRANSLATES at 11, TYPEFACE at 9. In the last case the cursor
  // is on the definition, which leads to itself.
  for (const Case& c : {Case{31, 16, 12, 9}, Case{19, 20, 6, 7}, Case{23, 21, 6, 7},
                        Case{16, 16, 9, 11}, Case{12, 9, 12, 9}}) {
    json loc = Ask("textDocument/definition", Client::at(c.line, c.character)).result(1);
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(loc.is_object());
    EXPECT_EQ(loc["uri"], Client::kUri);
    EXPECT_EQ(loc["range"]["start"], json({{"line", c.defLine}, {"character", c.defStart}}));
  }
  // An unknown name and a keyword lead nowhere.
  EXPECT_TRUE(Ask("textDocument/definition", Client::at(31, 18)).result(1).is_null());
  EXPECT_TRUE(Ask("textDocument/definition", Client::at(2, 5)).result(1).is_null());
}

TEST(References, EveryUseOfTheName) {
  json params = Client::at(6, 7);
  params["context"] = {{"includeDeclaration", true}};
  json refs = Ask("textDocument/references", params).result(1);
  ASSERT_EQ(refs.size(), 3u);
  std::vector<int> lines;
  for (const json& l : refs) lines.push_back(l["range"]["start"]["line"]);
  // The order matters here: the references come in the order of the source, the definition first.
  EXPECT_EQ(lines, (std::vector<int>{6, 19, 23}));
  params["context"]["includeDeclaration"] = false;
  // Without the declaration the two uses remain.
  EXPECT_EQ(Ask("textDocument/references", params).result(1).size(), 2u);
}

TEST(Rename, ChangesTheDefinitionAndEveryUse) {
  // The rename is asked for on a use, and the edits must still reach the definition.
  json params = Client::at(19, 20);
  params["newName"] = "SANS_W";
  json edits = Ask("textDocument/rename", params).result(1)["changes"][Client::kUri];
  ASSERT_EQ(edits.size(), 3u);
  for (const json& e : edits) {
    EXPECT_EQ(e["newText"], "SANS_W");
    // The old name, W, is one character long, so each edit replaces the name and nothing around
    // it.
    EXPECT_EQ(
        e["range"]["end"]["character"].get<int>() - e["range"]["start"]["character"].get<int>(), 1);
  }
  // The placeholder is the present name, which the editor puts in its input box. A place that
  // holds no block's name gives null.
  json prepare = Ask("textDocument/prepareRename", Client::at(31, 16)).result(1);
  EXPECT_EQ(prepare["placeholder"], "A");
  EXPECT_TRUE(Ask("textDocument/prepareRename", Client::at(14, 6)).result(1).is_null());
}

// A second block of the same name is an error of its own; renaming the first alone would
// make the second the block that every use names.
TEST(Rename, ABlockThatRepeatsTheNameIsRenamedToo) {
  json params = Client::at(0, 7);
  params["newName"] = "V";
  json edits = Client()
                   .initialize()
                   .open("WIDTHS W\r\n 65:1\r\nEND_WIDTHS\r\nWIDTHS W\r\n 66:1\r\nEND_WIDTHS\r\n")
                   .request(1, "textDocument/rename", params)
                   .shutdownAndExit()
                   .run()
                   .result(1)["changes"][Client::kUri];
  std::vector<int> lines;
  for (const json& e : edits) lines.push_back(e["range"]["start"]["line"]);
  EXPECT_EQ(lines, (std::vector<int>{0, 3}));
}

TEST(Rename, RefusesNamesTheCompilerWouldReadOtherwise) {
  // W is the name to be changed. Among the refused names, T is already the name of the TRANSLATES
  // block, the long one has 34 characters, and the last holds a euro sign, which code page 850
  // lacks.
  for (const char* name : {"TWO WORDS", "T", "lower", "A,B", "",
                           "NAME_OF_MORE_THAN_THIRTY_TWO_CHARS", "EURO\xE2\x82\xAC"}) {
    json params = Client::at(6, 7);
    params["newName"] = name;
    json response = Ask("textDocument/rename", params).response(1);
    // This is the protocol's RequestFailed: the request was well formed, but the server could not
    // carry it out.
    EXPECT_EQ(response["error"]["code"], -32803) << name;
  }
}

// "W\u20AC" and "W\u2713" are both "W?" in code page 850, so both read as one name: an edit of
// either would replace a character the code page lacks, and is refused with the reason.
TEST(Rename, RefusesANameThatHoldsACharacterTheCodePageLacks) {
  const std::string text =
      "WIDTHS W\xE2\x82\xAC\r\n 65:1\r\nEND_WIDTHS\r\nWIDTHS W\xE2\x9C\x93\r\n 66:1\r\n"
      "END_WIDTHS\r\nWIDTHS V\r\n 67:1\r\nEND_WIDTHS\r\n";
  json rename = Client::at(3, 8);
  rename["newName"] = "X";
  json other = Client::at(6, 7);
  other["newName"] = "X";
  Replies r = Client()
                  .initialize()
                  .open(text)
                  .request(1, "textDocument/prepareRename", Client::at(3, 8))
                  .request(2, "textDocument/rename", rename)
                  .request(3, "textDocument/rename", other)
                  .shutdownAndExit()
                  .run();
  for (int id : {1, 2}) {
    json error = r.response(id)["error"];
    EXPECT_EQ(error["code"], -32803) << id;
    EXPECT_EQ(error["message"], "cannot rename: \"\xE2\x82\xAC\" on line 1 is not in code page 850")
        << id;
  }
  // V holds no such character and is used nowhere, so its definition is the single edit. The other
  // names in the document do not stand in its way.
  EXPECT_EQ(r.result(3)["changes"][Client::kUri].size(), 1u);
}

TEST(DocumentSymbols, BlocksWithTheirFonts) {
  json symbols = Ask("textDocument/documentSymbol", Client::document()).result(1);
  std::vector<std::string> names;
  for (const json& s : symbols) names.push_back(s["name"]);
  // A symbol's name is the keyword of the block and, where there is one, its name.
  EXPECT_EQ(names, (std::vector<std::string>{"COMMANDS", "WIDTHS W", "TRANSLATES T", "TYPEFACE A",
                                             "MODEL LP 100"}));
  json typeface = symbols[3];
  EXPECT_EQ(typeface["range"]["start"]["line"], 12);
  EXPECT_EQ(typeface["range"]["end"]["line"], 26);
  // The range covers the whole block, while the selection starts at the name, after "TYPEFACE ".
  EXPECT_EQ(typeface["selectionRange"]["start"], json({{"line", 12}, {"character", 9}}));
  ASSERT_EQ(typeface["children"].size(), 2u);
  EXPECT_EQ(typeface["children"][0]["range"]["start"]["line"], 17);
  EXPECT_EQ(typeface["children"][0]["range"]["end"]["line"], 20);
  EXPECT_EQ(typeface["children"][1]["range"]["end"]["line"], 25);
}

TEST(FoldingRanges, OnePerBlockAndFont) {
  json ranges = Ask("textDocument/foldingRange", Client::document()).result(1);
  std::vector<std::pair<int, int>> got;
  for (const json& r : ranges) got.emplace_back(r["startLine"], r["endLine"]);
  // These are the lines of the symbols above, with a block listed before the fonts inside it. The
  // end is the closing line itself.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{
                     {1, 5}, {6, 8}, {9, 11}, {12, 26}, {17, 20}, {21, 25}, {27, 32}}));
}

TEST(Hover, ExplainsWhatIsUnderTheCursor) {
  struct Case {
    int line, character;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {3, 6, {"**BOLD_ON** (COMMANDS)", "switches bold on and off"}},
      {4, 6, {"**Illegal command BOLDON**", "Fix:"}},
      {7, 5, {"Width of byte 65 (0x41, `A`): 60"}},
      {2, 17, {"Byte escape: the byte 27 (0x1B, ESC)"}},
      {18, 9, {"**HEIGHT** (FONT)", "decimal number"}},
      {12, 2, {"**TYPEFACE** block:"}},
      {26, 2, {"**END_TYPEFACE** closes the TYPEFACE block."}},
      {31, 16, {"TYPEFACE block `A`, defined on line 13."}},
      {31, 18, {"**Illegal TYPEFACE**", "No block is named `B`."}},
      {14, 18, {"Typeface class `HELVETICA`, number 8"}},
      {10, 5, {"Translation of byte 92 (0x5C, `\\`) to the byte 92 (0x5C, `\\`)"}},
      {10, 14, {"Translation of byte 93 (0x5D, `]`) to the byte 120 (0x78, `x`)"}},
  };
  for (const Case& c : cases) {
    json h = Ask("textDocument/hover", Client::at(c.line, c.character)).result(1);
    SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.character));
    ASSERT_TRUE(h.is_object());
    std::string text = h["contents"]["value"];
    // The parts are looked for anywhere in the text, so the words around them may change without
    // breaking the test.
    for (const std::string& part : c.parts) EXPECT_NE(text.find(part), std::string::npos) << text;
  }
  EXPECT_TRUE(Ask("textDocument/hover", Client::at(0, 5)).result(1).is_null());  // a comment
}

// A translation's value is told as the bytes the compiler writes: escapes decoded, and a
// number as its byte.
TEST(Hover, ATranslationGivesItsBytes) {
  const std::string text =
      "TRANSLATES T\r\n    65:\"<27>(0U\" 66:200 67:\"\"\r\nEND_TRANSLATES\r\n";
  struct Case {
    int character;
    std::string part;
  };
  const Case cases[] = {
      {4,
       "Translation of byte 65 (0x41, `A`) to 4 bytes: 27 (0x1B, ESC), 40 (0x28, `(`), 48 (0x30, "
       "`0`), 85"},
      {18, "Translation of byte 66 (0x42, `B`) to the byte 200 (0xC8"},
      {26, "Translation of byte 67 (0x43, `C`) to no bytes"},
      {8, "Byte escape: the byte 27"},  // an escape inside the value tells of itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    json h = Client()
                 .initialize()
                 .open(text)
                 .request(1, "textDocument/hover", Client::at(1, c.character))
                 .shutdownAndExit()
                 .run()
                 .result(1);
    ASSERT_TRUE(h.is_object());
    std::string value = h["contents"]["value"];
    EXPECT_NE(value.find(c.part), std::string::npos) << value;
  }
}

// A warning's hover comes from the warning catalogue, found by the warning's name.
TEST(Hover, AWarningGivesItsCauseAndFix) {
  // Character 18 is the 3 in the unquoted value, which runs from 12 to the end of the line.
  Replies r = Client()
                  .initialize()
                  .open("COMMANDS\r\n    BOLD_ON <27>(s3b\r\nEND_COMMANDS\r\n")
                  .request(1, "textDocument/hover", Client::at(1, 18))
                  .shutdownAndExit()
                  .run();
  json warnings = json::array();
  for (const json& d : r.diagnostics()) {
    if (d["severity"] == 2) warnings.push_back(d);
  }
  ASSERT_FALSE(warnings.empty());
  std::string text = r.result(1)["contents"]["value"];
  // The name comes from the published warning rather than being spelled out here, so renaming the
  // warning does not break the test. The hover must be about the first warning in the list.
  std::string code = warnings[0]["code"];
  EXPECT_NE(text.find("[-W" + code + "]"), std::string::npos) << text;
  EXPECT_NE(text.find("Fix:"), std::string::npos) << text;
}

TEST(Completion, KeywordsOfTheBlockAndNamesOfTheRightKind) {
  std::vector<std::string> font =
      Labels(Ask("textDocument/completion", Client::at(18, 8)).result(1));
  EXPECT_TRUE(Has(font, "HEIGHT") && Has(font, "END_FONT") && Has(font, "WIDTH_BOLD"));
  // NAME belongs to other blocks, and "!" starts a comment, so neither is a keyword to offer
  // inside a FONT block.
  EXPECT_FALSE(Has(font, "NAME") || Has(font, "!"));
  const std::vector<std::string> topLevel = {"COMMANDS", "TYPEFACE", "TRANSLATES", "WIDTHS",
                                             "MODEL"};
  // The whole list is compared, so both its order and the absence of anything else are checked.
  EXPECT_EQ(Labels(Ask("textDocument/completion", Client::at(27, 0)).result(1)), topLevel);
  // The empty line after the last block's closing line is outside every block.
  EXPECT_EQ(Labels(Ask("textDocument/completion", Client::at(33, 0)).result(1)), topLevel);
  // Where a name is expected, blocks of the right kind alone are offered: W for the widths, T for
  // the translation, A for the typeface. The last cursor is on B, which no block defines, and A is
  // offered all the same.
  EXPECT_EQ(Labels(Ask("textDocument/completion", Client::at(19, 20)).result(1)),
            std::vector<std::string>{"W"});
  EXPECT_EQ(Labels(Ask("textDocument/completion", Client::at(16, 16)).result(1)),
            std::vector<std::string>{"T"});
  EXPECT_EQ(Labels(Ask("textDocument/completion", Client::at(31, 18)).result(1)),
            std::vector<std::string>{"A"});
  EXPECT_EQ(Ask("textDocument/completion", Client::at(14, 16)).result(1).size(), 64u);
  EXPECT_TRUE(Ask("textDocument/completion", Client::at(29, 20)).result(1).empty());
}

// A keyword the block already holds elsewhere is not offered again, unless the block takes it
// more than once; the keyword of the line being written stays.
TEST(Completion, LeavesOutKeywordsTheBlockAlreadyGives) {
  struct Case {
    int line, character;
    std::vector<std::string> offered, left;
  };
  const Case cases[] = {
      {18, 8, {"HEIGHT", "END_FONT", "WIDTH_BOLD"}, {"WIDTH", "COMMAND"}},
      {22, 8, {"HEIGHT"}, {"WIDTH", "COMMAND"}},  // the second FONT block holds its own
      {29, 4, {"NAME", "MIN_X"}, {"MIN_Y", "TYPEFACE"}},
      {15, 4, {"FONT", "PROPORTIONAL"}, {"NAME", "TYPE", "TRANSLATE"}},
      {3, 4, {"BOLD_ON", "RESET"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.character));
    std::vector<std::string> got =
        Labels(Ask("textDocument/completion", Client::at(c.line, c.character)).result(1));
    for (const std::string& k : c.offered) EXPECT_TRUE(Has(got, k)) << k;
    for (const std::string& k : c.left) EXPECT_FALSE(Has(got, k)) << k;
  }
}

TEST(Completion, ItemsCarryADetailAndTheReference) {
  json items = Ask("textDocument/completion", Client::at(18, 8)).result(1);
  // The item is found by its label, so its place in the list is free to change.
  auto height = std::find_if(items.begin(), items.end(),
                             [](const json& i) { return i["label"] == "HEIGHT"; });
  ASSERT_NE(height, items.end());
  EXPECT_EQ((*height)["detail"], "FONT keyword");
  EXPECT_EQ((*height)["documentation"]["kind"], "markdown");
  std::string doc = (*height)["documentation"]["value"];
  EXPECT_NE(doc.find("decimal number"), std::string::npos) << doc;
  json names = Ask("textDocument/completion", Client::at(19, 20)).result(1);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0]["detail"], "WIDTHS block");
  EXPECT_EQ(names[0]["documentation"]["value"], "Defined on line 7.");
  json classes = Ask("textDocument/completion", Client::at(14, 16)).result(1);
  // The classes are listed by number from 0, so the index into the list is the class number.
  EXPECT_EQ(classes[8]["detail"], "typeface class 8");
}

// The edits, applied to the editor's text, give the formatter's layout, and touch only the
// lines that change.
TEST(Formatting, GivesTheLayoutOfTheFormatter) {
  struct Case {
    const char* name;
    std::string text;
    int firstLine, lastLine;  // the edit stays within these lines; -1: no edit
  };
  const Case cases[] = {
      {"one line in the middle", "COMMANDS\r\n  RESET   <27>E\r\nEND_COMMANDS\r\n", 1, 2},
      {"already laid out",
       lsp::ToEditorText(format::FormatSource(Join(kDriverLines)), lsp::CodePage::k850), -1, -1},
      {"line feeds only", "COMMANDS\n RESET <27>E\n  BOLD_ON \"x\"\nEND_COMMANDS\n", 1, 3},
      {"after a character above 127",
       "! \xC3\xA9t\xC3\xA9\r\nCOMMANDS\r\n  RESET <27>E\r\nEND_COMMANDS", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replies r = Client()
                    .initialize()
                    .open(c.text)
                    .request(1, "textDocument/formatting", Client::document())
                    .shutdownAndExit()
                    .run();
    json edits = r.result(1);
    ASSERT_TRUE(edits.is_array());
    // The expected text goes the same way as in the server: to the bytes of the code page, through
    // the formatter, and back to the editor's text.
    std::string expected = lsp::ToEditorText(
        format::FormatSource(lsp::ToSourceBytes(c.text, lsp::CodePage::k850)), lsp::CodePage::k850);
    if (c.firstLine < 0) {
      EXPECT_TRUE(edits.empty());
      EXPECT_EQ(expected, c.text);
      continue;
    }
    ASSERT_EQ(edits.size(), 1u);
    json range = edits[0]["range"];
    EXPECT_GE(range["start"]["line"], c.firstLine);
    EXPECT_EQ(range["start"]["character"], 0);
    EXPECT_LE(range["end"]["line"], c.lastLine);
    std::string text = c.text;
    // The edit applies to the editor's text, so this index reads UTF-8. The client named no
    // encoding, and the protocol then counts in UTF-16 units.
    lsp::LineIndex index(text, lsp::CodePage::kUtf8, lsp::PositionEncoding::kUtf16);
    // Both offsets are taken before the replacement, while they still fit the text the index was
    // built from.
    uint64_t start = index.ToOffset({range["start"]["line"], range["start"]["character"]});
    uint64_t end = index.ToOffset({range["end"]["line"], range["end"]["character"]});
    text.replace(start, end - start, edits[0]["newText"].get<std::string>());
    EXPECT_EQ(text, expected);
  }
}

// A character the code page lacks is a "?" among the source's bytes; an edit must give the
// editor its own character back, wherever the new layout moves it.
TEST(Formatting, KeepsCharactersTheCodePageLacks) {
  struct Case {
    const char* page;
    std::string character;
  };
  const Case cases[] = {
      {"850", "\xE2\x82\xAC"},      // U+20AC, the euro sign
      {"850", "\xC5\x90"},          // U+0150, in code page 852 only
      {"850", "\xF0\x9D\x84\x9E"},  // U+1D11E, two units of UTF-16
      {"latin1", "\xE2\x94\x80"},   // U+2500: in code page 850, not in latin1
  };
  // "@" marks where the character goes: one byte, as the character is in the source, so the
  // layout of the text with "@" is the layout of the text with the character. The lines
  // before and after the edit hold it too.
  const std::string text =
      "! @ before the edit\r\nCOMMANDS\r\n  RESET \"<27>@\" ! x @@\r\n   BOLD_ON  <27>@\r\n"
      "END_COMMANDS ! @\r\n! @ after the edit\r\n";
  // The search goes on after the inserted bytes, so each "@" is replaced once.
  auto spell = [](std::string s, const std::string& character) {
    for (size_t at = s.find('@'); at != std::string::npos; at = s.find('@', at)) {
      s.replace(at, 1, character);
      at += character.size();
    }
    return s;
  };
  const std::string laidOut = format::FormatSource(text);
  // If the text were already laid out there would be no edit, and the cases below would show
  // nothing.
  ASSERT_NE(laidOut, text);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.character);
    Replies r = Client()
                    .initialize({{"codePage", c.page}})
                    .open(spell(text, c.character))
                    .request(1, "textDocument/formatting", Client::document())
                    .shutdownAndExit()
                    .run();
    json edits = r.result(1);
    ASSERT_EQ(edits.size(), 1u) << r.response(1);
    json range = edits[0]["range"];
    EXPECT_EQ(range["start"], json({{"line", 2}, {"character", 0}}));
    EXPECT_EQ(range["end"], json({{"line", 5}, {"character", 0}}));
    std::string edited = spell(text, c.character);
    lsp::LineIndex index(edited, lsp::CodePage::kUtf8, lsp::PositionEncoding::kUtf16);
    // These are the two ends of the range checked just above.
    uint64_t start = index.ToOffset({2, 0});
    uint64_t end = index.ToOffset({5, 0});
    edited.replace(start, end - start, edits[0]["newText"].get<std::string>());
    EXPECT_EQ(edited, spell(laidOut, c.character));
  }
}

TEST(LargeDocument, ManyMegabytesAreReadAndAnswered) {
  // Four mebibytes of valid lines are followed by two closing lines. The first closes the block
  // and the second closes nothing, which puts the one error on the very last line.
  std::string text = "WIDTHS W\r\n";
  while (text.size() < (size_t{4} << 20))
    text += "    1:0 2:0 3:0 4:0 5:0 6:0 7:0 8:0 ! zero widths\r\n";
  text += "END_WIDTHS\r\nEND_WIDTHS\r\n";
  // Every line ends in a line feed, so their count is the number of lines and the last line is one
  // less, counted from 0.
  size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  Replies r = Client()
                  .initialize()
                  .open(text)
                  .request(1, "textDocument/hover", Client::at(static_cast<int>(lines - 1), 2))
                  .request(2, "textDocument/foldingRange", Client::document())
                  .shutdownAndExit()
                  .run();
  json d = r.errors();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["message"], "Illegal command END_WIDTHS");
  EXPECT_EQ(d[0]["range"]["start"]["line"], lines - 1);
  // The stray END_WIDTHS opens no block, so there is nothing to fold but the one WIDTHS block.
  EXPECT_EQ(r.result(2).size(), 1u);
  EXPECT_TRUE(r.result(1).is_object());
}

TEST(Positions, OutOfRangeAreClampedToTheDocument) {
  // One position is past the last line, one past the end of its line, and the last has the largest
  // 32-bit character, which wraps around if anything is added to it in 32 bits.
  for (json at : {Client::at(10000, 0), Client::at(2, 100000), Client::at(0, 4294967295LL)}) {
    json response = Ask("textDocument/hover", at).response(1);
    EXPECT_TRUE(response.contains("result")) << at;
  }
  json def = Ask("textDocument/definition", Client::at(31, 500)).response(1);
  EXPECT_TRUE(def.contains("result"));
}

}  // namespace
}  // namespace wdc::test
