// Runs the language server on arbitrary bytes: as the text of a document that every request
// then looks at, at positions taken from the bytes, or (after a first byte 0xFF) as the raw
// input of the protocol. Every run must end, with its status, and answer in framed JSON.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_checks.h"
#include "lsp/server.h"

namespace {

using nlohmann::json;

std::string Frame(const json& message) {
  std::string body = message.dump(-1, ' ', false, json::error_handler_t::replace);
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The document's bytes as the editor's text: each byte one character, as in latin1.
std::string AsText(const uint8_t* data, size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    uint8_t b = data[i];
    if (b < 0x80) {
      text += static_cast<char>(b);
    } else {
      text += static_cast<char>(0xC0 | (b >> 6));
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return text;
}

// The whole protocol's answers: framed, each a JSON object.
size_t CheckAnswers(const std::string& out) {
  size_t count = 0;
  for (size_t pos = 0; pos < out.size(); ++count) {
    WDC_FUZZ_CHECK(out.compare(pos, 16, "Content-Length: ") == 0, "an answer without its header");
    size_t headerEnd = out.find("\r\n\r\n", pos);
    WDC_FUZZ_CHECK(headerEnd != std::string::npos, "an answer's header without its end");
    size_t length = std::stoul(out.substr(pos + 16, headerEnd - pos - 16));
    WDC_FUZZ_CHECK(headerEnd + 4 + length <= out.size(), "an answer cut short");
    json message = json::parse(out.substr(headerEnd + 4, length), nullptr, false);
    WDC_FUZZ_CHECK(message.is_object(), "an answer that is no JSON object");
    pos = headerEnd + 4 + length;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input;
  bool raw = size > 0 && data[0] == 0xFF;
  if (raw) {
    input.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  } else {
    const char* uri = "file:///fuzz/prn.wd";
    json document = {{"textDocument", {{"uri", uri}}}};
    input += Frame({{"jsonrpc", "2.0"},
                    {"id", 1},
                    {"method", "initialize"},
                    {"params", {{"initializationOptions", {{"codePage", "latin1"}}}}}});
    input +=
        Frame({{"jsonrpc", "2.0"},
               {"method", "textDocument/didOpen"},
               {"params",
                {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", AsText(data, size)}}}}}});
    int id = 2;
    for (const char* method : {"textDocument/semanticTokens/full", "textDocument/documentSymbol",
                               "textDocument/foldingRange", "textDocument/formatting"}) {
      input += Frame({{"jsonrpc", "2.0"}, {"id", id++}, {"method", method}, {"params", document}});
    }
    // Positions from the bytes themselves: lines and characters, in and past the document.
    for (size_t i = 0; i + 1 < size && i < 16; i += 2) {
      json at = document;
      at["position"] = {{"line", data[i] % 64}, {"character", data[i + 1] % 96}};
      at["context"] = {{"includeDeclaration", true}};
      at["newName"] = "NEW";
      for (const char* method :
           {"textDocument/hover", "textDocument/definition", "textDocument/references",
            "textDocument/completion", "textDocument/prepareRename", "textDocument/rename"}) {
        input += Frame({{"jsonrpc", "2.0"}, {"id", id++}, {"method", method}, {"params", at}});
      }
    }
    input += Frame({{"jsonrpc", "2.0"}, {"id", id++}, {"method", "shutdown"}});
    input += Frame({{"jsonrpc", "2.0"}, {"method", "exit"}});
  }
  std::istringstream in(input);
  std::ostringstream out, log;
  int status = wdc::lsp::RunLanguageServer(in, out, log, {});
  size_t answers = CheckAnswers(out.str());
  if (!raw) {
    WDC_FUZZ_CHECK(status == 0, "a session of well-formed requests did not end with status 0");
    WDC_FUZZ_CHECK(answers >= 2, "a session without its answers");
  } else {
    WDC_FUZZ_CHECK(status == 0 || status == 1, "an exit status other than 0 or 1");
  }
  return 0;
}
