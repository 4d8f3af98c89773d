// A small client of the language server for tests: messages in, one run, messages out.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/server.h"

namespace wdc::test {

using nlohmann::json;

struct Replies {
  int status = 0;
  std::vector<json> messages;
  std::string log;

  // The response to request `id`; a null json when there is none.
  json response(int id) const;
  json result(int id) const { return response(id).value("result", json()); }
  std::vector<json> notifications(const std::string& method) const;
  // The diagnostics of the last publication for the document.
  json diagnostics() const;
  // Its errors alone: the warnings depend on which checks the linter has.
  json errors() const;
};

class Client {
 public:
  static constexpr const char* kUri = "file:///work/prn.wd";

  // Appends a framed message, or raw bytes as they stand.
  Client& send(const json& message);
  Client& raw(const std::string& bytes) {
    input_ += bytes;
    return *this;
  }
  Client& request(int id, const std::string& method, const json& params = json::object());
  Client& notify(const std::string& method, const json& params = json::object());

  // initialize (with `options` as initializationOptions when given, and `encodings` as the
  // client's position encodings) and initialized.
  Client& initialize(const json& options = nullptr, const json& encodings = nullptr);
  // didOpen of kUri with `text`.
  Client& open(const std::string& text, int version = 1);
  Client& shutdownAndExit();

  // Runs the server over everything sent.
  Replies run(const lsp::ServerOptions& options = {});

  static json at(int64_t line, int64_t character) {
    return {{"textDocument", {{"uri", kUri}}},
            {"position", {{"line", line}, {"character", character}}}};
  }
  static json document() { return {{"textDocument", {{"uri", kUri}}}}; }

 private:
  std::string input_;
};

// The errors among published diagnostics, in their order.
json Errors(const json& diagnostics);

// Decoded semantic tokens: line, start character, length and type name.
struct SemanticToken {
  uint32_t line, character, length;
  std::string type;
  bool operator==(const SemanticToken&) const = default;
};
inline void PrintTo(const SemanticToken& t, std::ostream* os) {
  *os << t.line << ":" << t.character << "+" << t.length << " " << t.type;
}
// `modifiers`, when given, receives each token's modifier bits in the same order.
std::vector<SemanticToken> DecodeTokens(const json& result, const json& legend,
                                        std::vector<uint32_t>* modifiers = nullptr);

}  // namespace wdc::test
