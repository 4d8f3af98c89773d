// Code actions: the mend of each warning in the range, as a quick fix that the editor can
// apply as it stands.
#include <gtest/gtest.h>

#include <algorithm>

#include "client.h"
#include "lsp/text.h"

namespace wdc::test {
namespace {

const std::string kEuro = "\xE2\x82\xAC";  // U+20AC, which code page 850 lacks

// The text with every edit of an action applied, positions counted in UTF-16 units.
std::string Applied(std::string text, const json& action) {
  json edits = action["edit"]["changes"][Client::kUri];
  lsp::LineIndex index(text, lsp::CodePage::kUtf8, lsp::PositionEncoding::kUtf16);
  std::vector<std::pair<std::pair<uint64_t, uint64_t>, std::string>> spans;
  for (const json& e : edits) {
    json r = e["range"];
    spans.push_back({{index.ToOffset({r["start"]["line"], r["start"]["character"]}),
                      index.ToOffset({r["end"]["line"], r["end"]["character"]})},
                     e["newText"]});
  }
  std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a > b; });
  for (const auto& [span, newText] : spans) {
    text.replace(span.first, span.second - span.first, newText);
  }
  return text;
}

json Range(int first, int last) {
  return {{"start", {{"line", first}, {"character", 0}}},
          {"end", {{"line", last}, {"character", 0}}}};
}

TEST(CodeActions, OfferTheMendOfEachWarningInTheRange) {
  const std::string commands = "COMMANDS\r\n    RESET   \"<27>E\"\r\n";
  struct Case {
    const char* label;
    std::string text;
    int first, last;      // the lines of the requested range
    const char* warning;  // the warning mended; nullptr when no action is offered
    std::string mended;
    json only = nullptr;
  };
  const Case cases[] = {
      {"unquoted", commands + "    BOLD_ON <27>(s3b\r\nEND_COMMANDS\r\n", 2, 2, "unquoted-folded",
       commands + "    BOLD_ON \"<27>(s3b\"\r\nEND_COMMANDS\r\n"},
      {"the_range_holds_it", commands + "    BOLD_ON <27>(s3b\r\nEND_COMMANDS\r\n", 0, 4,
       "unquoted-folded", commands + "    BOLD_ON \"<27>(s3b\"\r\nEND_COMMANDS\r\n"},
      {"quick_fixes_asked_for", commands + "    BOLD_ON <27>(s3b\r\nEND_COMMANDS\r\n", 2, 2,
       "unquoted-folded", commands + "    BOLD_ON \"<27>(s3b\"\r\nEND_COMMANDS\r\n",
       json::array({"quickfix"})},
      {"another_kind_asked_for", commands + "    BOLD_ON <27>(s3b\r\nEND_COMMANDS\r\n", 2, 2,
       nullptr, "", json::array({"refactor"})},
      {"outside_the_range", commands + "    BOLD_ON <27>(s3b\r\nEND_COMMANDS\r\n", 0, 1, nullptr,
       ""},
      {"a_line_with_an_error", commands + "    BOLD_ON <27(s3b\r\nEND_COMMANDS\r\n", 2, 2, nullptr,
       ""},
      {"silenced",
       commands + "    BOLD_ON <27>(s3b ! wdr-lint: disable=unquoted-folded\r\n" +
           "END_COMMANDS\r\n",
       2, 2, nullptr, ""},
      {"a_warning_without_a_mend", commands + "    RESET   \"<27>E\" x\r\nEND_COMMANDS\r\n", 2, 2,
       nullptr, ""},
      // The mend would spell the euro sign as "?": no action.
      {"over_a_character_the_code_page_lacks",
       commands + "    BOLD_ON <27>" + kEuro + "b\r\nEND_COMMANDS\r\n", 2, 2, nullptr, ""},
      // After it on the line, it is one UTF-16 unit and three bytes: the edit lands at the end.
      {"after_a_character_the_code_page_lacks", commands + "END_COMMANDS ! " + kEuro, 2, 2,
       "missing-line-end", commands + "END_COMMANDS ! " + kEuro + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    json params = Client::document();
    params["range"] = Range(c.first, c.last);
    params["context"] = {{"diagnostics", json::array()}};
    if (!c.only.is_null()) params["context"]["only"] = c.only;
    Replies r = Client()
                    .initialize()
                    .open(c.text)
                    .request(1, "textDocument/codeAction", params)
                    .shutdownAndExit()
                    .run();
    json actions = r.result(1);
    ASSERT_TRUE(actions.is_array()) << r.response(1);
    if (c.warning == nullptr) {
      EXPECT_TRUE(actions.empty()) << actions;
      continue;
    }
    ASSERT_EQ(actions.size(), 1u) << actions;
    const json& a = actions[0];
    EXPECT_EQ(a["kind"], "quickfix");
    EXPECT_EQ(a["title"].get<std::string>().rfind("Fix: ", 0), 0u) << a["title"];
    ASSERT_EQ(a["diagnostics"].size(), 1u);
    EXPECT_EQ(a["diagnostics"][0]["code"], c.warning);
    // The diagnostic is the one published, so that the editor matches them.
    json published = r.diagnostics();
    EXPECT_NE(std::find(published.begin(), published.end(), a["diagnostics"][0]), published.end());
    EXPECT_EQ(Applied(c.text, a), c.mended);
  }
}

}  // namespace
}  // namespace wdc::test
