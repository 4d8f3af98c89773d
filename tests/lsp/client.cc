// The test client: framing messages for the server and reading its replies back.
#include "client.h"

#include <sstream>
#include <stdexcept>

namespace wdc::test {

// A message that has a "method" is passed over even when its id matches, since a server may number
// requests of its own. Replies::result calls value() on what comes back, which throws on a null
// json, so a missing response stops the test.
json Replies::response(int id) const {
  for (const json& m : messages) {
    if (m.contains("id") && m["id"] == id && !m.contains("method")) return m;
  }
  return json();
}

std::vector<json> Replies::notifications(const std::string& method) const {
  std::vector<json> out;
  for (const json& m : messages) {
    if (m.value("method", "") == method) out.push_back(m["params"]);
  }
  return out;
}

json Replies::diagnostics() const {
  std::vector<json> all = notifications("textDocument/publishDiagnostics");
  // A null json stands for no publication at all; looping over it in Errors runs zero times and
  // gives an empty array.
  return all.empty() ? json() : all.back()["diagnostics"];
}

json Replies::errors() const { return Errors(diagnostics()); }

json Errors(const json& diagnostics) {
  json errors = json::array();
  for (const json& d : diagnostics) {
    // Severity 1 is the protocol's Error; a diagnostic without a severity reads as 0 and is left
    // out.
    if (d.value("severity", 0) == 1) errors.push_back(d);
  }
  return errors;
}

Client& Client::send(const json& message) {
  std::string body = message.dump();
  // The length counts the bytes of the UTF-8 body, not its characters, and nothing separates one
  // message from the next.
  input_ += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  return *this;
}

Client& Client::request(int id, const std::string& method, const json& params) {
  return send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

Client& Client::notify(const std::string& method, const json& params) {
  return send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

Client& Client::initialize(const json& options, const json& encodings) {
  json params = {{"processId", nullptr}, {"capabilities", json::object()}};
  if (!options.is_null()) params["initializationOptions"] = options;
  if (!encodings.is_null()) params["capabilities"]["general"]["positionEncodings"] = encodings;
  // Ids 1000 and 1001 belong to initialize and shutdown, so a test's own requests need other ids;
  // result(1000) gives the server's capabilities.
  request(1000, "initialize", params);
  return notify("initialized");
}

Client& Client::open(const std::string& text, int version) {
  return notify("textDocument/didOpen",
                {{"textDocument",
                  {{"uri", kUri}, {"languageId", "wd"}, {"version", version}, {"text", text}}}});
}

Client& Client::shutdownAndExit() {
  request(1001, "shutdown");
  return notify("exit");
}

Replies Client::run(const lsp::ServerOptions& options) {
  std::istringstream in(input_);
  std::ostringstream out, log;
  Replies r;
  r.status = lsp::RunLanguageServer(in, out, log, options);
  r.log = log.str();
  std::string text = out.str();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t headerEnd = text.find("\r\n\r\n", pos);
    if (headerEnd == std::string::npos || text.compare(pos, 16, "Content-Length: ") != 0) {
      throw std::runtime_error("malformed output at byte " + std::to_string(pos));
    }
    size_t length = std::stoul(text.substr(pos + 16, headerEnd - pos - 16));
    r.messages.push_back(json::parse(text.substr(headerEnd + 4, length)));
    // For "Content-Length: 2\r\n\r\n{}" the header ends at 17, the body starts at 21 and pos moves
    // to 23, the end of the text.
    pos = headerEnd + 4 + length;
  }
  return r;
}

std::vector<SemanticToken> DecodeTokens(const json& result, const json& legend,
                                        std::vector<uint32_t>* modifiers) {
  std::vector<SemanticToken> out;
  const json& data = result.at("data");
  uint32_t line = 0, character = 0;
  for (size_t i = 0; i + 4 < data.size(); i += 5) {
    uint32_t dl = data[i], dc = data[i + 1];
    line += dl;
    character = dl == 0 ? character + dc : dc;
    out.push_back({line, character, data[i + 2], legend["tokenTypes"][data[i + 3].get<size_t>()]});
    if (modifiers != nullptr) modifiers->push_back(data[i + 4]);
  }
  return out;
}

}  // namespace wdc::test
