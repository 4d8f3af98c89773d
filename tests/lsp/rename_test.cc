// Renames of every kind of reference to a block, checked by compiling what they give: a
// rename either keeps the driver the same or is refused with its reason.
#include <gtest/gtest.h>

#include <algorithm>

#include "client.h"
#include "compile_in_memory.h"

namespace wdc::test {
namespace {

// A clean source that names each kind of block where another refers to it: widths from a
// FONT, a translation from a TYPEFACE, typefaces from a MODEL's list, which is long enough
// that a longer name pushes it past the longest line.
std::string CleanSource() {
  std::string s = "COMMANDS\r\n    RESET <27>E\r\nEND_COMMANDS\r\n";
  s += "WIDTHS W\r\n    65:60\r\nEND_WIDTHS\r\n";
  s += "TRANSLATES T\r\n    92:\"x\"\r\nEND_TRANSLATES\r\n";
  std::string list = "A";
  for (int i = 0; i < 8; ++i) {
    std::string name =
        i == 0 ? "A" : std::string(28, static_cast<char>('A' + i)) + "_" + std::to_string(i);
    if (i > 0) list += "," + name;
    s += "TYPEFACE " + name + "\r\n    NAME \"Face " + std::to_string(i) +
         "\"\r\n    TYPE HELVETICA\r\n    PROPORTIONAL\r\n    TRANSLATE T\r\n    FONT\r\n        "
         "HEIGHT 12PT\r\n"
         "        WIDTH W\r\n        COMMAND \"<27>(s" +
         std::to_string(4148 + i) + "T\"\r\n    END_FONT\r\nEND_TYPEFACE\r\n";
  }
  s += "MODEL\r\n    NAME \"LP 100\"\r\n    MIN_X 300\r\n    MIN_Y 300\r\n    TYPEFACE " + list +
       "\r\nEND_MODEL\r\n";
  return s;
}

// The text with the edits of a rename applied; the text is ASCII, so characters are bytes.
std::string Apply(const std::string& text, json edits) {
  std::vector<size_t> starts = {0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts.push_back(i + 1);
  }
  auto offset = [&](const json& p) {
    return starts[p["line"].get<size_t>()] + p["character"].get<size_t>();
  };
  std::vector<json> sorted(edits.begin(), edits.end());
  std::sort(sorted.begin(), sorted.end(), [&](const json& a, const json& b) {
    return offset(a["range"]["start"]) > offset(b["range"]["start"]);
  });
  std::string out = text;
  for (const json& e : sorted) {
    size_t start = offset(e["range"]["start"]);
    out.replace(start, offset(e["range"]["end"]) - start, e["newText"].get<std::string>());
  }
  return out;
}

TEST(Rename, KeepsTheDriverOrRefusesWithTheReason) {
  const std::string text = CleanSource();
  Compiled original = CompileSource(text);
  ASSERT_TRUE(original.driver.has_value()) << original.console;
  // Lines (0-based) of a definition of each kind.
  const json widths = Client::at(3, 7), translates = Client::at(6, 11), typeface = Client::at(9, 9);
  const json modelList = Client::at(101, 13);  // the A of the MODEL's TYPEFACE list
  enum Outcome { kRenamed, kRefused, kEither };
  struct Case {
    const char* what;
    json at;
    std::string name;
    Outcome outcome;
    const char* reason = "";  // in the message of a refusal
  };
  // A name the compiler reads as itself wherever it stands may be taken; the test holds the
  // result to the driver of the source as it was.
  const Case cases[] = {
      {"widths", widths, "SANS_W", kRenamed},
      {"translation", translates, "TR_2", kRenamed},
      {"typeface from its use in the list", modelList, "SANS", kRenamed},
      {"a name of 32 characters that still fits", widths, std::string(32, 'Q'), kRenamed},
      {"starts with a digit", widths, "9W", kRefused, "line 17"},
      {"a list line past the longest", typeface, std::string(32, 'Z'), kRefused, "line 102"},
      {"a closing keyword", typeface, "END_TYPEFACE", kEither},
      {"the closing keyword of its own block", widths, "END_WIDTHS", kEither},
      {"a keyword of the line", translates, "TRANSLATE", kEither},
      {"byte 127", widths, "W\x7F", kEither},
      {"a number", translates, "12PT", kEither},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json params = c.at;
    params["newName"] = c.name;
    Replies r = Client()
                    .initialize()
                    .open(text)
                    .request(1, "textDocument/rename", params)
                    .shutdownAndExit()
                    .run();
    ASSERT_TRUE(r.errors().empty()) << r.errors();
    json response = r.response(1);
    if (c.outcome == kRenamed) {
      ASSERT_TRUE(response.contains("result")) << response;
    }
    if (c.outcome == kRefused) {
      ASSERT_TRUE(response.contains("error")) << response;
    }
    if (response.contains("result")) {
      std::string renamed = Apply(text, response["result"]["changes"][Client::kUri]);
      EXPECT_NE(renamed, text);
      Compiled got = CompileSource(renamed);
      EXPECT_EQ(got.console, original.console);
      EXPECT_EQ(got.driver, original.driver);
    } else {
      EXPECT_EQ(response["error"]["code"], -32803) << response;
      std::string message = response["error"].value("message", "");
      EXPECT_NE(message.find("would not compile"), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace wdc::test
