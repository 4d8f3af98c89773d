// The server against broken framing, oversized input, numbers out of range and long runs of
// changes: each is answered, and the session goes on in step with the client.
#include <gtest/gtest.h>

#include <random>

#include "client.h"
#include "lsp/text.h"
#include "lsp/transport.h"
#include "lsp/world.h"

namespace wdc::test {
namespace {

std::string Framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string kHoverBody =
    R"({"jsonrpc":"2.0","id":5,"method":"textDocument/hover",)"
    R"("params":{"textDocument":{"uri":"file:///work/prn.wd"},"position":{"line":1,"character":11}}})";

// A bad header is followed by the body its sender meant; the framing must find the next
// header after it, so that every later message is read as sent.
TEST(Framing, FindsTheNextHeaderAfterABadOne) {
  struct Case {
    const char* name;
    std::string header;
    int code;
  };
  const Case cases[] = {
      {"no length", "Content-Type: x\r\n\r\n", -32700},
      {"two numbers", "Content-Length: 2 3\r\n\r\n", -32700},
      {"no digits", "Content-Length: \r\n\r\n", -32700},
      {"over the limit", "Content-Length: " + std::to_string(lsp::kMaxBody + 1) + "\r\n\r\n",
       -32600},
      {"past 64 bits", "Content-Length: 99999999999999999999999\r\n\r\n", -32600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replies r = Client()
                    .initialize()
                    .open("COMMANDS\r\n    RESET <27>E\r\nEND_COMMANDS\r\n")
                    .raw(c.header + kHoverBody)
                    .raw(Framed(kHoverBody))
                    .request(99, "shutdown")
                    .notify("exit")
                    .run();
    EXPECT_EQ(r.status, 0);
    std::vector<json> errors;
    for (const json& m : r.messages) {
      if (m.contains("error")) errors.push_back(m);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["error"]["code"], c.code);
    EXPECT_TRUE(errors[0]["id"].is_null());
    // The hover framed well after the bad one is answered.
    EXPECT_NE(r.result(5).dump().find("the byte 27"), std::string::npos) << r.response(5);
    EXPECT_TRUE(r.response(99).contains("result"));
  }
}

TEST(Framing, AMessageOverTheLimitIsRefusedUnread) {
  std::istringstream in("Content-Length: " + std::to_string(lsp::kMaxBody + 1) + "\r\n\r\n" +
                        std::string(1000, 'x') + Framed("{}"));
  lsp::MessageReader reader(in);
  std::string body;
  EXPECT_EQ(reader.Read(&body), lsp::ReadResult::kTooLarge);
  EXPECT_EQ(reader.Read(&body), lsp::ReadResult::kMessage);
  EXPECT_EQ(body, "{}");
  EXPECT_EQ(reader.Read(&body), lsp::ReadResult::kEnd);
}

TEST(Limits, ADocumentOverTheLimitIsClosedAndSaidSo) {
  std::string big(lsp::kMaxDocument + 1, 'x');
  json grow = {
      {"textDocument", {{"uri", Client::kUri}, {"version", 2}}},
      {"contentChanges",
       {{{"range",
          {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}},
         {"text", std::string(lsp::kMaxDocument, 'x')}}}}};
  for (int how = 0; how < 2; ++how) {
    SCOPED_TRACE(how == 0 ? "didOpen" : "didChange");
    Client client;
    client.initialize();
    if (how == 0) {
      client.open(big);
    } else {
      client.open("COMMANDS\r\nEND_COMMANDS\r\n").notify("textDocument/didChange", grow);
    }
    Replies r = client.request(1, "textDocument/hover", Client::at(0, 0)).shutdownAndExit().run();
    std::vector<json> shown = r.notifications("window/showMessage");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["type"], 1);
    EXPECT_NE(shown[0]["message"].get<std::string>().find("16 MiB"), std::string::npos);
    EXPECT_EQ(r.response(1)["error"]["code"], -32602);  // no longer open
    EXPECT_TRUE(r.diagnostics().empty());
  }
}

// Numbers of every JSON kind, checked before they are converted: a float past 64 bits cast
// to an integer is undefined.
TEST(Limits, PositionNumbersOfEveryKind) {
  struct Case {
    const char* position;
    int code;  // 0: answered
  };
  const Case cases[] = {
      {R"({"line":18446744073709551616,"character":0})", 0},
      {R"({"line":1,"character":1e300})", 0},
      {R"({"line":18446744073709551615,"character":9223372036854775808})", 0},
      {R"({"line":1.0,"character":5.0})", 0},
      {R"({"line":-1e300,"character":0})", -32602},
      {R"({"line":1.5,"character":0})", -32602},
      {R"({"line":1,"character":-9223372036854775808})", -32602},
      {R"({"line":true,"character":0})", -32602},
      {R"({"line":null,"character":0})", -32602},
      {R"([1,2])", -32602},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    std::string body = R"({"jsonrpc":"2.0","id":5,"method":"textDocument/hover",)"
                       R"("params":{"textDocument":{"uri":"file:///work/prn.wd"},"position":)" +
                       std::string(c.position) + "}}";
    Replies r = Client()
                    .initialize()
                    .open("COMMANDS\r\n    RESET <27>E\r\nEND_COMMANDS\r\n")
                    .raw(Framed(body))
                    .shutdownAndExit()
                    .run();
    if (c.code == 0) {
      EXPECT_TRUE(r.response(5).contains("result")) << r.response(5);
    } else {
      EXPECT_EQ(r.response(5)["error"]["code"], c.code);
    }
  }
  // A version that is no whole number: the change is refused, the document kept.
  Replies r = Client()
                  .initialize()
                  .open("COMMANDS\r\nEND_COMMANDS\r\n")
                  .notify("textDocument/didChange",
                          {{"textDocument", {{"uri", Client::kUri}, {"version", 1e300}}},
                           {"contentChanges", {{{"text", "X\r\n"}}}}})
                  .shutdownAndExit()
                  .run();
  EXPECT_NE(r.log.find("version"), std::string::npos) << r.log;
  EXPECT_TRUE(r.errors().empty());
}

// Line starts kept through changes against those of the text read again whole, on edits
// that join and split CR LF pairs and lines. Every other round edits a text that another
// keeps, as the server edits an open document's.
TEST(EditedText, KeepsTheLinesOfTheWholeText) {
  std::mt19937 random(7);
  const char* pieces[] = {"", "\r", "\n", "\r\n", "a", "\xC3\xA9", "b\r", "\nc", "\r\r\n\n"};
  const std::string kept = "ab\r\ncd\ref\ngh\r";
  const auto kUtf16 = lsp::PositionEncoding::kUtf16;
  for (int round = 0; round < 200; ++round) {
    lsp::EditedText edited =
        round % 2 == 0
            ? lsp::EditedText(kept, kUtf16)
            : lsp::EditedText::Over(kept, lsp::EditedText(kept, kUtf16).starts(), kUtf16);
    for (int step = 0; step < 20; ++step) {
      size_t size = edited.text().size();
      uint64_t start = random() % (size + 1);
      uint64_t end = start + random() % (size - start + 1);
      std::string before(edited.text());
      edited.Replace(start, end, pieces[random() % std::size(pieces)]);
      lsp::EditedText whole(std::string(edited.text()), kUtf16);
      ASSERT_EQ(edited.lineCount(), whole.lineCount())
          << json(before) << " " << json(edited.text());
      for (uint32_t line = 0; line <= whole.lineCount(); ++line) {
        for (uint32_t ch : {0u, 1u, 2u, 100u}) {
          ASSERT_EQ(edited.ToOffset({line, ch}), whole.ToOffset({line, ch}))
              << json(edited.text()) << " " << line << ":" << ch;
        }
      }
    }
  }
}

// A replace-all over a large text, as editors send it: every change lands where it was
// meant. What the changes cost is measured by the server's benchmark, not here.
TEST(EditedText, AReplaceAllOnALargeTextLandsEveryChange) {
  std::string line = "    RESET       <27>E\r\n";
  std::string text = "COMMANDS\r\n";
  const int kLines = 40000;  // about 1 MiB
  for (int i = 0; i < kLines; ++i) text += line;
  text += "END_COMMANDS\r\n";
  json changes = json::array();
  for (int i = kLines; i >= 1; i -= 5) {  // from the end, as editors send them
    changes.push_back(
        {{"range",
          {{"start", {{"line", i}, {"character", 16}}}, {"end", {{"line", i}, {"character", 20}}}}},
         {"text", "<12>"}});
  }
  Client client;
  client.initialize().open(text);
  client.notify(
      "textDocument/didChange",
      {{"textDocument", {{"uri", Client::kUri}, {"version", 2}}}, {"contentChanges", changes}});
  client.request(1, "textDocument/hover", Client::at(kLines, 17))
      .request(2, "textDocument/hover", Client::at(kLines - 1, 17))
      .shutdownAndExit();
  Replies r = client.run();
  EXPECT_NE(r.result(1).dump().find("the byte 12"), std::string::npos) << r.response(1);
  EXPECT_NE(r.result(2).dump().find("the byte 27"), std::string::npos) << r.response(2);
}

}  // namespace
}  // namespace wdc::test
