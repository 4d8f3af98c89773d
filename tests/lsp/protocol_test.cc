// The server's lifecycle and its answers to broken messages: never a crash or a hang.
#include <gtest/gtest.h>

#include "client.h"

namespace wdc::test {
namespace {

// Plays scripted sessions to the server: a Client gathers messages through chained calls, and
// run() returns the Replies with the exit status, the messages and the log. The answer to
// initialize is found under id 1000 and that of shutdownAndExit under 1001. The lifecycle tests
// look at the order of initialize, shutdown and exit, which decides both the error codes and the
// status. The tests of bad messages put broken bytes into a sound session and look at what the
// server still answers afterwards.
TEST(Lifecycle, InitializeNegotiatesAndShutdownExitsWithZero) {
  Replies r = Client().initialize().shutdownAndExit().run();
  EXPECT_EQ(r.status, 0);
  json caps = r.result(1000)["capabilities"];
  EXPECT_EQ(caps["positionEncoding"], "utf-16");
  EXPECT_EQ(caps["textDocumentSync"]["change"], 2);  // incremental
  for (const char* p :
       {"hoverProvider", "definitionProvider", "referencesProvider", "renameProvider",
        "documentSymbolProvider", "foldingRangeProvider", "documentFormattingProvider",
        "completionProvider", "semanticTokensProvider", "codeActionProvider",
        "documentHighlightProvider", "selectionRangeProvider", "inlayHintProvider"}) {
    EXPECT_TRUE(caps.contains(p)) << p;
  }
  // Looking for the member first tells a result of null, which a shutdown must send, from a result
  // that is absent.
  EXPECT_TRUE(r.response(1001).contains("result"));
  EXPECT_TRUE(r.response(1001)["result"].is_null());
}

TEST(Lifecycle, EndsWithOneWithoutShutdown) {
  // Only a shutdown before the end earns status 0. Here exit comes without one, then the input
  // stops after initialize, then there is no message at all.
  EXPECT_EQ(Client().initialize().notify("exit").run().status, 1);
  EXPECT_EQ(Client().initialize().run().status, 1);  // the input ends
  EXPECT_EQ(Client().run().status, 1);
}

TEST(Lifecycle, RequestsBeforeInitializeAndAfterShutdownFail) {
  // The order is the test: request 1 and the didOpen come before initialize, request 2 initializes
  // a second time, and request 4 follows the shutdown.
  Replies r = Client()
                  .request(1, "textDocument/hover", Client::at(0, 0))
                  .notify("textDocument/didOpen", {{"textDocument", {{"uri", "x"}, {"text", "A"}}}})
                  .initialize()
                  .request(2, "initialize", {{"capabilities", json::object()}})
                  .request(3, "shutdown")
                  .request(4, "textDocument/hover", Client::at(0, 0))
                  .notify("exit")
                  .run();
  // The protocol's code for a server not yet initialized. The other two refusals are -32600, an
  // invalid request, since the server has been initialized by then.
  EXPECT_EQ(r.response(1)["error"]["code"], -32002);
  // A notification has no answer to carry an error, so the dropped didOpen shows only in the
  // diagnostics that never come.
  EXPECT_TRUE(r.notifications("textDocument/publishDiagnostics").empty());
  EXPECT_EQ(r.response(2)["error"]["code"], -32600);
  EXPECT_EQ(r.response(4)["error"]["code"], -32600);
  // The refused requests do not count against the session: shutdown was accepted before exit.
  EXPECT_EQ(r.status, 0);
}

// Emacs (eglot) sends "params": null with shutdown and exit, which take none.
TEST(Lifecycle, NullParamsAreNoParams) {
  Replies r = Client().initialize().request(1, "shutdown", nullptr).notify("exit", nullptr).run();
  EXPECT_TRUE(r.response(1).contains("result")) << r.response(1);
  EXPECT_EQ(r.status, 0);
}

TEST(Lifecycle, PositionEncodingFollowsTheClientsPreference) {
  struct Case {
    json offered;
    const char* chosen;
  };
  // The first offered encoding that the server knows wins, so the same pair in the other order
  // gives the other choice. With only the unknown "ucs-2" on offer, the answer is utf-16, the
  // protocol's default.
  for (const Case& c :
       {Case{json::array({"utf-8", "utf-16"}), "utf-8"}, Case{json::array({"utf-32"}), "utf-32"},
        Case{json::array({"utf-16", "utf-8"}), "utf-16"}, Case{json::array({"ucs-2"}), "utf-16"}}) {
    Replies r = Client().initialize(nullptr, c.offered).run();
    EXPECT_EQ(r.result(1000)["capabilities"]["positionEncoding"], c.chosen) << c.offered;
  }
}

TEST(Lifecycle, AnUnknownCodePageIsRefused) {
  Replies r = Client().initialize({{"codePage", "ebcdic"}}).request(1, "shutdown").run();
  // The code for invalid params. The refusal leaves the server uninitialized, so the shutdown that
  // follows fails as any early request does.
  EXPECT_EQ(r.response(1000)["error"]["code"], -32602);
  EXPECT_EQ(r.response(1)["error"]["code"], -32002);  // still not initialized
}

// Each broken message gets its error, and the server goes on to answer the next request.
TEST(BadMessages, EachGetsTheProtocolsAnswer) {
  struct Case {
    const char* name;
    std::string bytes;
    int code;  // 0: no answer at all
  };
  // The length is the true size of the body in bytes, so in the framed cases the fault lies in the
  // body alone and the next message starts where the server expects it.
  auto framed = [](const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  // The codes are those of JSON-RPC: -32700 for what cannot be parsed, -32600 for an invalid
  // request, -32601 for an unknown method and -32602 for invalid params. The cases with a bad
  // header still end in an empty line and carry no body, so the following header can be found.
  const Case cases[] = {
      {"header without length", "Content-Type: x\r\n\r\n", -32700},
      {"length not a number", "Content-Length: many\r\n\r\n", -32700},
      {"negative length", "Content-Length: -4\r\n\r\n", -32700},
      {"body not JSON", framed("{\"id\":1,"), -32700},
      {"body not an object", framed("[1,2]"), -32600},
      {"id of a wrong type", framed(R"({"jsonrpc":"2.0","id":[1],"method":"shutdown"})"), -32600},
      {"method not a text", framed(R"({"jsonrpc":"2.0","id":7,"method":12})"), -32600},
      {"params not structured", framed(R"({"jsonrpc":"2.0","id":7,"method":"x","params":3})"),
       -32600},
      {"unknown request", framed(R"({"jsonrpc":"2.0","id":7,"method":"workspace/frobnicate"})"),
       -32601},
      {"unknown notification", framed(R"({"jsonrpc":"2.0","method":"workspace/frobnicate"})"), 0},
      {"params of wrong types",
       framed(
           R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{"textDocument":5}})"),
       -32602},
      {"position of wrong types",
       framed(
           R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover",)"
           R"("params":{"textDocument":{"uri":"file:///work/prn.wd"},"position":{"line":"one"}}})"),
       -32602},
      {"negative position",
       framed(
           R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover",)"
           R"("params":{"textDocument":{"uri":"file:///work/prn.wd"},"position":{"line":-1,"character":0}}})"),
       -32602},
      {"document not open",
       framed(
           R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover",)"
           R"("params":{"textDocument":{"uri":"file:///nowhere"},"position":{"line":0,"character":0}}})"),
       -32602},
      {"params nested too deeply",
       framed(R"({"jsonrpc":"2.0","id":7,"method":"x","params":{"a":)" + std::string(100000, '[') +
              std::string(100000, ']') + "}}"),
       -32600},
      {"header line of garbage", std::string(100000, 'x') + "\r\n\r\n", -32700},
      {"didOpen without text",
       framed(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{}})"), 0},
  };
  for (const Case& c : cases) {
    // Each case has a session of its own. Id 99 differs from the 7 used in the cases, so its
    // answer cannot be mistaken for theirs.
    Client client;
    client.initialize()
        .open("COMMANDS\r\nEND_COMMANDS\r\n")
        .raw(c.bytes)
        .request(99, "shutdown")
        .notify("exit");
    Replies r = client.run();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.response(99).contains("result"));
    std::vector<json> errors;
    // Errors are gathered from all the messages and not looked up by id, because a message that
    // could not be read has no id to answer to.
    for (const json& m : r.messages) {
      if (m.contains("error")) errors.push_back(m);
    }
    if (c.code == 0) {
      EXPECT_TRUE(errors.empty()) << errors.size();
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0]["error"]["code"], c.code);
    }
  }
}

TEST(BadMessages, ABodyCutShortEndsTheRun) {
  // The header promises 500 bytes and the input ends after 10 of them. No shutdown can follow,
  // hence status 1.
  Replies r = Client().initialize().raw("Content-Length: 500\r\n\r\n{\"jsonrpc\"").run();
  EXPECT_EQ(r.status, 1);
}

TEST(BadMessages, ANotificationNeverGetsAnAnswer) {
  // A didChange of a document never opened, and one with wrong types: logged, not answered.
  Replies r =
      Client()
          .initialize()
          .notify("textDocument/didChange", {{"textDocument", {{"uri", 3}}}, {"contentChanges", 1}})
          .notify("$/cancelRequest", {{"id", 4}})
          .shutdownAndExit()
          .run();
  EXPECT_EQ(r.messages.size(), 2u);  // the answers to initialize and shutdown
  // The log is the only trace of the bad notification, and shows that it was noticed and not just
  // skipped.
  EXPECT_NE(r.log.find("invalid params"), std::string::npos);
}

}  // namespace
}  // namespace wdc::test
