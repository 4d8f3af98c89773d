// The server's loop: framing, JSON-RPC, the lifecycle, and dispatch to the handlers.
#include "lsp/server.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "lsp/handlers.h"
#include "lsp/semantic_tokens.h"
#include "lsp/transport.h"
#include "lsp/world.h"

namespace wdc::lsp {
namespace {

using Request = json (*)(World&, const json&);

// The requests whose results are written as text: the semantic tokens of a large source are
// millions of numbers, too many for a tree of JSON values.
using TextRequest = TokensText (SemanticTokens::*)(World&, const json&);
const std::map<std::string, TextRequest>& TextRequests() {
  static const std::map<std::string, TextRequest> requests = {
      {"textDocument/semanticTokens/full", &SemanticTokens::Full},
      {"textDocument/semanticTokens/full/delta", &SemanticTokens::Delta},
      {"textDocument/semanticTokens/range", &SemanticTokens::Range},
  };
  return requests;
}

// No message of the protocol nests anywhere near this deep.
constexpr int kMaxDepth = 256;

// A text of a message has its line starts in 32 bits.
static_assert(kMaxBody <= UINT32_MAX, "LineStarts are of 32 bits");

const std::map<std::string, Request>& Requests() {
  static const std::map<std::string, Request> requests = {
      {"textDocument/documentSymbol", DocumentSymbols},
      {"textDocument/foldingRange", FoldingRanges},
      {"textDocument/definition", Definition},
      {"textDocument/references", References},
      {"textDocument/prepareRename", PrepareRename},
      {"textDocument/rename", Rename},
      {"textDocument/hover", Hover},
      {"textDocument/completion", Completion},
      {"textDocument/formatting", Formatting},
      {"textDocument/rangeFormatting", RangeFormatting},
      {"textDocument/codeAction", CodeActions},
      {"textDocument/documentHighlight", DocumentHighlight},
      {"textDocument/selectionRange", SelectionRanges},
      {"textDocument/inlayHint", InlayHints},
  };
  return requests;
}

// Whether the JSON text nests arrays and objects deeper than `limit`. Copies and comparisons
// of values recurse, so such messages are refused before they are parsed.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

class Server {
 public:
  Server(std::ostream& out, std::ostream& log, const ServerOptions& options)
      : out_(out), log_(log), options_(options) {
    world_.codePage = options.codePage;
  }

  bool exited() const { return exited_; }
  int exitStatus() const { return shutdown_ ? 0 : 1; }

  void Error(const json& id, int code, const std::string& message) {
    log_ << "wdr lsp: " << message << "\n";
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
  }

  // Takes the texts of documents out of `message`: they become the documents' own.
  void Handle(json& message) {
    if (!message.is_object())
      return Error(nullptr, error::kInvalidRequest, "a message must be an object");
    json id = message.contains("id") ? message["id"] : json();
    bool request = message.contains("id");
    if (request && !id.is_number_integer() && !id.is_string()) {
      return Error(nullptr, error::kInvalidRequest, "an id must be a number or a text");
    }
    auto method = message.find("method");
    if (method == message.end()) {
      if (!request) Error(nullptr, error::kInvalidRequest, "a message needs a method");
      return;  // a response to a request of ours: the server sends none
    }
    if (!method->is_string()) return Error(id, error::kInvalidRequest, "the method must be a text");
    // Some clients send "params": null for the methods that take none (shutdown, exit).
    json noParams = json::object();
    auto given = message.find("params");
    json& params = given == message.end() || given->is_null() ? noParams : *given;
    if (!params.is_object() && !params.is_array()) {
      return Error(id, error::kInvalidRequest, "params must be an object or an array");
    }
    const std::string& name = method->get_ref<const std::string&>();
    try {
      if (request) {
        Respond(id, name, params);
      } else {
        Notify(name, params);
      }
    } catch (const RequestError& e) {
      if (request) {
        Error(id, e.code, e.message);
      } else {
        log_ << "wdr lsp: " << name << ": " << e.message << "\n";
      }
    } catch (const json::exception& e) {
      if (request) {
        Error(id, error::kInvalidParams, std::string("invalid params: ") + e.what());
      } else {
        log_ << "wdr lsp: " << name << ": invalid params: " << e.what() << "\n";
      }
    } catch (const std::bad_alloc&) {
      throw;  // no memory to go on with: the session ends, and its caller says so
    } catch (const std::exception& e) {
      if (request) {
        Error(id, error::kInternalError, std::string("internal error: ") + e.what());
      } else {
        log_ << "wdr lsp: " << name << ": internal error: " << e.what() << "\n";
      }
    }
  }

 private:
  void Send(const json& message) { SendText(MessageText(message)); }
  void SendText(const std::string& body) { Sent(WriteMessage(out_, body)); }
  void SendText(const TokensText& body) {
    Sent(WriteMessage(out_, body.size(), [&body](std::ostream& o) { body.WriteTo(o); }));
  }
  void Sent(bool written) {
    if (!written) {
      log_ << "wdr lsp: cannot write to the client\n";
      exited_ = true;
    }
  }
  void Result(const json& id, const json& result) {
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
  }

  void Respond(const json& id, const std::string& method, const json& params) {
    if (method == "initialize") return Result(id, Initialize(params));
    if (!initialized_) return Error(id, error::kServerNotInitialized, "initialize comes first");
    if (shutdown_) return Error(id, error::kInvalidRequest, "the server is shut down");
    if (method == "shutdown") {
      shutdown_ = true;
      return Result(id, nullptr);
    }
    if (auto text = TextRequests().find(method); text != TextRequests().end()) {
      TokensText result = (tokens_.*(text->second))(world_, params);
      result.before =
          "{\"jsonrpc\":\"2.0\",\"id\":" + MessageText(id) + ",\"result\":" + result.before;
      result.after += '}';
      return SendText(result);
    }
    auto it = Requests().find(method);
    if (it == Requests().end())
      return Error(id, error::kMethodNotFound, "unknown method " + method);
    Result(id, it->second(world_, params));
  }

  void Notify(const std::string& method, json& params) {
    if (method == "exit") {
      exited_ = true;
      return;
    }
    if (!initialized_ || shutdown_) return;
    if (method == "textDocument/didOpen") {
      json& doc = params.at("textDocument");
      const std::string& uri = doc.at("uri").get_ref<const std::string&>();
      std::string& text = doc.at("text").get_ref<std::string&>();
      if (text.size() > kMaxDocument) return TooLarge(uri);
      int64_t version = VersionParam(doc);
      // Moved, not copied: a large document's text is held once.
      Publish(world_.Set(uri, EditedText(std::move(text), world_.encoding), version));
    } else if (method == "textDocument/didChange") {
      const json& doc = params.at("textDocument");
      const std::string& uri = doc.at("uri").get_ref<const std::string&>();
      json& changes = params.at("contentChanges");
      if (!changes.is_array() || changes.empty()) {
        log_ << "wdr lsp: didChange: invalid params: contentChanges must be a list of changes\n";
        return;
      }
      const Document* open = world_.Find(uri);
      // Ranges count in the editor's text, which is UTF-8 whatever the source's code page.
      EditedText text =
          open != nullptr ? world_.Edited(*open) : EditedText(std::string(), world_.encoding);
      for (json& change : changes) {
        std::string& replacement = change.at("text").get_ref<std::string&>();
        if (!change.contains("range")) {
          text = EditedText(std::move(replacement), world_.encoding);
          continue;
        }
        if (open == nullptr) {
          log_ << "wdr lsp: didChange: a change of a range in a document that is not open\n";
          return;
        }
        const json& range = change.at("range");
        uint64_t start = text.ToOffset(PositionParam(range.at("start")));
        uint64_t end = text.ToOffset(PositionParam(range.at("end")));
        if (end < start) std::swap(start, end);
        if (text.text().size() - (end - start) + replacement.size() > kMaxDocument) {
          return TooLarge(uri);
        }
        text.Replace(start, end, replacement);
      }
      if (text.text().size() > kMaxDocument) return TooLarge(uri);
      Publish(world_.Set(uri, std::move(text), VersionParam(doc)));
    } else if (method == "workspace/didChangeConfiguration") {
      // {"settings": {"wdr": {"codePage": ...}}}; other settings are not the server's.
      const json& settings = params.at("settings");
      if (!settings.is_object() || !settings.contains("wdr")) return;
      const json& wdr = settings["wdr"];
      if (!wdr.is_object()) return;
      if (wdr.contains("recordNumbers")) {
        if (wdr["recordNumbers"].is_boolean()) {
          world_.recordNumbers = wdr["recordNumbers"].get<bool>();
        } else {
          log_ << "wdr lsp: didChangeConfiguration: recordNumbers must be true or false\n";
        }
      }
      if (!wdr.contains("codePage")) return;
      CodePage page = world_.codePage;
      if (!wdr["codePage"].is_string() ||
          !ParseCodePage(wdr["codePage"].get_ref<const std::string&>(), &page)) {
        log_ << "wdr lsp: didChangeConfiguration: codePage must be \"850\", \"latin1\" or "
                "\"utf-8\"\n";
        return;
      }
      if (page == world_.codePage) return;
      world_.codePage = page;
      world_.Reread([this](const Document& d) { Publish(d); });
    } else if (method == "textDocument/didClose") {
      std::string uri = params.at("textDocument").at("uri").get<std::string>();
      world_.Close(uri);
      tokens_.Forget(uri);
      SendNotification("textDocument/publishDiagnostics",
                       {{"uri", uri}, {"diagnostics", json::array()}});
    }
    // Every other notification (initialized, didSave, $/cancelRequest, ...) needs nothing.
  }

  // A document past the limit is closed, and the editor told why: the server keeps no part
  // of it, so that later changes cannot apply to a text the editor no longer shows.
  void TooLarge(const std::string& uri) {
    std::string message = "wdr lsp: " + uri + " is over " + std::to_string(kMaxDocument >> 20) +
                          " MiB, the most a document may have; it is not read";
    log_ << message << "\n";
    world_.Close(uri);
    tokens_.Forget(uri);
    SendNotification("window/showMessage", {{"type", 1}, {"message", message}});
    SendNotification("textDocument/publishDiagnostics",
                     {{"uri", uri}, {"diagnostics", json::array()}});
  }

  void Publish(const Document& d) { SendText(PublishDiagnostics(world_, d)); }
  void SendNotification(const char* method, const json& params) {
    Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }

  json Initialize(const json& params) {
    if (initialized_) throw RequestError{error::kInvalidRequest, "initialize was sent twice"};
    // The client's position encodings in its order of preference; UTF-16 when it names none.
    world_.encoding = PositionEncoding::kUtf16;
    const char* encoding = "utf-16";
    const json* general = nullptr;
    if (params.contains("capabilities") && params["capabilities"].contains("general")) {
      general = &params["capabilities"]["general"];
    }
    if (general != nullptr && general->contains("positionEncodings")) {
      for (const json& e : general->at("positionEncodings")) {
        if (e == "utf-16") break;
        if (e == "utf-8") {
          world_.encoding = PositionEncoding::kUtf8;
          encoding = "utf-8";
          break;
        }
        if (e == "utf-32") {
          world_.encoding = PositionEncoding::kUtf32;
          encoding = "utf-32";
          break;
        }
      }
    }
    if (params.contains("initializationOptions") && params["initializationOptions"].is_object()) {
      const json& o = params["initializationOptions"];
      if (o.contains("codePage")) {
        if (!o["codePage"].is_string() ||
            !ParseCodePage(o["codePage"].get_ref<const std::string&>(), &world_.codePage)) {
          throw RequestError{error::kInvalidParams,
                             "codePage must be \"850\", \"latin1\" or \"utf-8\""};
        }
      }
      if (o.contains("recordNumbers")) {
        if (!o["recordNumbers"].is_boolean()) {
          throw RequestError{error::kInvalidParams, "recordNumbers must be true or false"};
        }
        world_.recordNumbers = o["recordNumbers"].get<bool>();
      }
    }
    initialized_ = true;
    json capabilities = {
        {"positionEncoding", encoding},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
        {"hoverProvider", true},
        {"completionProvider", {{"triggerCharacters", {","}}}},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"renameProvider", {{"prepareProvider", true}}},
        {"documentSymbolProvider", true},
        {"foldingRangeProvider", true},
        {"documentHighlightProvider", true},
        {"selectionRangeProvider", true},
        {"inlayHintProvider", true},
        {"documentFormattingProvider", true},
        {"documentRangeFormattingProvider", true},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
        {"semanticTokensProvider",
         {{"legend", SemanticTokensLegend()}, {"full", {{"delta", true}}}, {"range", true}}},
    };
    return {{"capabilities", capabilities},
            {"serverInfo", {{"name", "wdr"}, {"version", options_.version}}}};
  }

  std::ostream& out_;
  std::ostream& log_;
  ServerOptions options_;
  World world_;
  SemanticTokens tokens_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

// Every change of a large document allocates its reading anew, megabytes of tables, while the
// last reading is still held: served by mappings of their own, their pages are faulted in and
// zeroed each time, a third of a change's time. Kept in the heap, the freed reading's memory
// is the next one's. Below the largest document's tables, the heap gives back what it frees.
constexpr int kReadingsMmapThreshold = 32 << 20;
void KeepReadingsInTheHeap() {
#ifdef __GLIBC__
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, kReadingsMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
  }();
  (void)done;
#endif
}

// A message is read and parsed in mappings of its own where it is large: the parser's buffers
// of a large document's text, megabytes that live only while it parses, go back to the system
// at once rather than stay in the heap beside every later reading.
class MessageInMappings {
 public:
  MessageInMappings() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
#endif
  }
  ~MessageInMappings() { End(); }
  // From here on, what is allocated is the reading's.
  void End() {
#ifdef __GLIBC__
    if (ended_) return;
    mallopt(M_MMAP_THRESHOLD, kReadingsMmapThreshold);
#endif
    ended_ = true;
  }
  MessageInMappings(const MessageInMappings&) = delete;
  MessageInMappings& operator=(const MessageInMappings&) = delete;

 private:
  bool ended_ = false;
};

}  // namespace

bool ParseCodePage(std::string_view name, CodePage* page) {
  if (name == "850" || name == "cp850" || name == "ibm850") {
    *page = CodePage::k850;
  } else if (name == "latin1" || name == "iso-8859-1") {
    *page = CodePage::kLatin1;
  } else if (name == "utf-8" || name == "utf8") {
    *page = CodePage::kUtf8;
  } else {
    return false;
  }
  return true;
}

int RunLanguageServer(std::istream& in, std::ostream& out, std::ostream& log,
                      const ServerOptions& options) {
  KeepReadingsInTheHeap();
  Server server(out, log, options);
  MessageReader reader(in);
  while (!server.exited()) {
    std::string body;
    MessageInMappings inMappings;
    ReadResult r = reader.Read(&body);
    if (r == ReadResult::kEnd) break;
    if (r == ReadResult::kBadHeader) {
      server.Error(nullptr, error::kParseError, "a message header without a valid Content-Length");
      continue;
    }
    if (r == ReadResult::kTooLarge) {
      server.Error(
          nullptr, error::kInvalidRequest,
          "a message over " + std::to_string(kMaxBody >> 20) + " MiB, the most the server reads");
      continue;
    }
    if (NestsDeeperThan(body, kMaxDepth)) {
      server.Error(nullptr, error::kInvalidRequest, "the message nests too deeply");
      continue;
    }
    json message = json::parse(body, nullptr, false);
    // The parsed message holds what the body did: a large document's text is not kept twice.
    std::string().swap(body);
    if (message.is_discarded()) {
      server.Error(nullptr, error::kParseError, "the message is not JSON");
      continue;
    }
    inMappings.End();
    server.Handle(message);
  }
  return server.exitStatus();
}

}  // namespace wdc::lsp
