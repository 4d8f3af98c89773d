// Positions on lines with characters above 127: each code page of the sources, each position
// encoding of the protocol, and characters that the code page lacks.
#include <gtest/gtest.h>

#include <algorithm>

#include "client.h"
#include "lsp/text.h"

namespace wdc::test {
namespace {

// U+00E9 is one byte in code pages 850 and latin1; U+1D11E is in neither, and two units of
// UTF-16. Both stand before the escape, so its position depends on how each is counted.
const std::string kLine = "    RESET       \"\xC3\xA9\xF0\x9D\x84\x9E<27>\"";
const std::string kSource = "COMMANDS\r\n" + kLine + "\r\nEND_COMMANDS\r\n";

TEST(Positions, CountCharactersAsTheNegotiatedEncodingDoes) {
  struct Encoding {
    const char* name;
    uint32_t escape;  // where <27> starts
    uint32_t string;  // the length of the quote, U+00E9 and U+1D11E
  };
  const Encoding encodings[] = {{"utf-16", 20, 4}, {"utf-8", 23, 7}, {"utf-32", 19, 3}};
  for (const char* page : {"850", "latin1", "utf-8"}) {
    for (const Encoding& e : encodings) {
      SCOPED_TRACE(std::string(page) + " " + e.name);
      Replies r = Client()
                      .initialize({{"codePage", page}}, json::array({e.name}))
                      .open(kSource)
                      .request(1, "textDocument/semanticTokens/full", Client::document())
                      .request(2, "textDocument/hover", Client::at(1, e.escape + 1))
                      .request(3, "textDocument/hover", Client::at(1, e.escape - 1))
                      .shutdownAndExit()
                      .run();
      EXPECT_EQ(r.result(1000)["capabilities"]["positionEncoding"], e.name);
      json legend = r.result(1000)["capabilities"]["semanticTokensProvider"]["legend"];
      std::vector<SemanticToken> tokens = DecodeTokens(r.result(1), legend);
      auto has = [&](const SemanticToken& t) {
        return std::find(tokens.begin(), tokens.end(), t) != tokens.end();
      };
      EXPECT_TRUE(has({1, 16, e.string, "string"}));
      EXPECT_TRUE(has({1, e.escape, 4, "regexp"}));
      EXPECT_TRUE(has({1, e.escape + 4, 1, "string"}));
      std::string hover = r.result(2)["contents"]["value"];
      EXPECT_NE(hover.find("the byte 27"), std::string::npos) << hover;
      EXPECT_EQ(r.result(2)["range"]["start"], json({{"line", 1}, {"character", e.escape}}));
      // Just before the escape: no escape there.
      json before = r.result(3);
      EXPECT_TRUE(before.is_null() || before["contents"]["value"].get<std::string>().find(
                                          "Byte escape") == std::string::npos);
    }
  }
}

// Bytes of a UTF-8 source that are not UTF-8 are U+FFFD, one for each longest start of a
// well-formed sequence, as an editor shows them: an overlong form or a surrogate is no
// character, and a sequence cut short is one.
TEST(Positions, BytesThatAreNotUtf8CountAsReplacementCharacters) {
  struct Case {
    const char* name;
    std::string bytes;  // before an "X"
    uint32_t units;     // before the "X", in UTF-16
  };
  const Case cases[] = {
      {"overlong", "\xC1\x81", 2},
      {"surrogate", "\xED\xA0\x80", 3},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 4},
      {"cut short", "\xF0\x9D\x84", 1},
      {"stray continuation", "\x84\x9E", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = c.bytes + "X";
    lsp::LineIndex index(line, lsp::CodePage::kUtf8, lsp::PositionEncoding::kUtf16);
    EXPECT_EQ(index.ToPosition(c.bytes.size()).character, c.units);
    EXPECT_EQ(index.ToOffset({0, c.units}), c.bytes.size());
  }
}

// The compiler folds the bytes of a keyword as code page 850, whatever the editor's code page
// is; the message goes back to the editor in the code page of the source.
TEST(Positions, MessagesComeBackInTheSourcesCodePage) {
  struct Case {
    const char* page;
    const char* message;
  };
  // U+00C6: 0x92 in code page 850, which stays; 0xC6 in latin1, which 850 folds to A.
  for (const Case& c :
       {Case{"850", "Illegal command \xC3\x86THER"}, Case{"latin1", "Illegal command ATHER"}}) {
    Replies r = Client()
                    .initialize({{"codePage", c.page}})
                    .open("COMMANDS\r\n    \xC3\x86ther x\r\nEND_COMMANDS\r\n")
                    .shutdownAndExit()
                    .run();
    json d = r.errors();
    ASSERT_EQ(d.size(), 1u) << c.page;
    EXPECT_EQ(d[0]["message"], c.message) << c.page;
    EXPECT_EQ(d[0]["range"]["start"], json({{"line", 1}, {"character", 4}})) << c.page;
  }
}

// The server's default code page comes from its options when the client names none.
TEST(Positions, TheDefaultCodePageIsTheServers) {
  lsp::ServerOptions options;
  options.codePage = lsp::CodePage::kLatin1;
  Replies r = Client()
                  .initialize()
                  .open("COMMANDS\r\n    \xC3\x86ther x\r\nEND_COMMANDS\r\n")
                  .shutdownAndExit()
                  .run(options);
  EXPECT_EQ(r.errors()[0]["message"], "Illegal command ATHER");
}

// A change of the setting reads the open documents again in the new code page; a setting the
// server does not know leaves everything as it was.
TEST(Positions, ASettingChangesTheCodePageOfOpenDocuments) {
  auto configure = [](const json& settings) { return json{{"settings", settings}}; };
  Replies r = Client()
                  .initialize()
                  .open("COMMANDS\r\n    \xC3\x86ther x\r\nEND_COMMANDS\r\n")
                  .notify("workspace/didChangeConfiguration",
                          configure({{"wdr", {{"codePage", "latin1"}}}}))
                  .notify("workspace/didChangeConfiguration",
                          configure({{"wdr", {{"codePage", "ebcdic"}}}}))
                  .notify("workspace/didChangeConfiguration", configure({{"other", 1}}))
                  .shutdownAndExit()
                  .run();
  std::vector<json> published = r.notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(Errors(published[0]["diagnostics"])[0]["message"], "Illegal command \xC3\x86THER");
  EXPECT_EQ(Errors(published[1]["diagnostics"])[0]["message"], "Illegal command ATHER");
  EXPECT_EQ(published[1]["version"], 1);
  EXPECT_NE(r.log.find("codePage must be"), std::string::npos);
}

}  // namespace
}  // namespace wdc::test
