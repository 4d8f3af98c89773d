// Messages whose long strings are decoded apart from the parser read as the parser reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/message.h"

namespace wdc::test {
namespace {

using nlohmann::json;

// Parses each body twice, with json::parse as the reference and with lsp::ParseMessage, and
// demands the same outcome: both discarded, or equal values. The bodies put strings of 70000 bytes
// and more into values, keys and nested arrays, and mix them with escapes, bad bytes and broken
// structure. ParseMessage works on a copy, because it must leave the string it is given empty.
TEST(ParseMessage, ReadsAsTheParserDoes) {
  const std::string big(70000, 'a');
  // Each doubled backslash is one in the body, so these are JSON escapes. The last two form a
  // surrogate pair and must decode to one character.
  const std::string esc = std::string(70000, 'b') + "\\r\\n\\t\\\"\\\\\\/\\b\\f\\u00e9\\u20AC\\ud83d\\ude00";
  struct Case {
    const char* what;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"a document's text", R"({"params":{"textDocument":{"uri":"u","text":")" + big + R"("}}})"},
      {"every escape", R"({"text":")" + esc + R"(","n":1})"},
      {"UTF-8 of every length", R"({"t":")" + big + "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" + R"("})"},
      {"in arrays of objects",
       R"({"contentChanges":[{"text":"x"},{"range":null,"text":")" + big + R"("}],"a":[")" + big +
           R"(",[")" + big + R"("]]})"},
      {"a key with an escape and a slash", R"({"a\/b~":")" + big + R"("})"},
      {"a long key", R"({")" + big + R"(":")" + big + R"("})"},
      {"a key given twice", R"({"text":")" + big + R"(","text":"short"})"},
      {"a lone low surrogate", R"({"t":")" + big + R"(\udc00"})"},
      {"a high surrogate alone", R"({"t":")" + big + R"(\ud800x"})"},
      {"an unknown escape", R"({"t":")" + big + R"(\x"})"},
      {"a short \\u", R"({"t":")" + big + R"(\u12"})"},
      {"a raw control character", R"({"t":")" + big + "\x01" + R"("})"},
      {"bytes that are not UTF-8", R"({"t":")" + big + "\xC0\xAF\xED\xA0\x80\xFF" + R"("})"},
      {"a string never closed", R"({"t":")" + big},
      {"a string where a key goes", R"({")" + big + R"("})"},
      {"two values without a comma", R"({"t":")" + big + R"(" "u"})"},
      {"a top-level string", R"(")" + big + R"(")"},
      {"not JSON after the string", R"({"t":")" + big + R"("}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With exceptions off, a malformed body becomes a discarded value that can be compared like
    // any other outcome.
    json want = json::parse(c.body, nullptr, false);
    std::string body = c.body;
    json got = lsp::ParseMessage(body);
    EXPECT_TRUE(body.empty());
    ASSERT_EQ(got.is_discarded(), want.is_discarded());
    // Discarded values do not compare equal, so agreement on failure ends with the check above.
    if (!want.is_discarded()) {
      EXPECT_TRUE(got == want);
    }
  }
}

}  // namespace
}  // namespace wdc::test
