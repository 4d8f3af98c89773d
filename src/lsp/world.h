// The open documents and the settings of one session of the server.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "lint/lint.h"
#include "lsp/analysis.h"
#include "lsp/text.h"

namespace wdc::lsp {

using nlohmann::json;

// One open source: its bytes and what was read from them.
struct Document {
  std::string uri;
  int64_t version = 0;
  // The editor's text, as the client sent it, when it differs from `bytes`: a text of ASCII
  // alone is its own bytes in every code page, and is kept once.
  std::string text;
  // Where the text's lines start, kept for its next edit; empty when they are the index's,
  // as for a text whose every character is one byte.
  LineStarts textStarts;
  std::string bytes;  // the source's bytes in its code page
  LineIndex index;
  Analysis analysis;
  std::vector<lint::Finding> findings;
  std::vector<LostCharacter> lost;  // the editor's characters that `bytes` holds as "?"

  const std::string& editorText() const { return ownText ? text : bytes; }
  bool ownText = false;  // `text` holds the editor's text

  // The first character in `span` that the code page lacks, or nullptr.
  const LostCharacter* LostIn(Span span) const;
};

// The text of a message's value: invalid UTF-8 cannot reach the client, such bytes become
// U+FFFD.
inline std::string MessageText(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A failed request: its error code and message.
struct RequestError {
  int code;
  std::string message;
};

namespace error {
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
inline constexpr int kRequestFailed = -32803;
}  // namespace error

// A position of the protocol; negative or fractional numbers, and values that are not numbers,
// throw RequestError; numbers past 32 bits are the largest, which LineIndex::ToOffset takes as
// the end of a line or of the source.
Position PositionParam(const json& position);
// The version of a text document, 0 when it has none; one that is not a whole number of 64
// bits throws RequestError.
int64_t VersionParam(const json& textDocument);

// The largest document the server reads, in the bytes of the editor's text.
inline constexpr size_t kMaxDocument = size_t{16} << 20;
static_assert(kMaxDocument < (size_t{1} << 25), "a token's offsets are of 25 bits");

class World {
 public:
  CodePage codePage = CodePage::k850;
  PositionEncoding encoding = PositionEncoding::kUtf16;
  bool recordNumbers = true;  // inlay hints of the record each block becomes

  // Opens or replaces a document with the editor's text, and reads it.
  Document& Set(const std::string& uri, std::string_view text, int64_t version) {
    return Set(uri, EditedText(std::string(text), encoding), version);
  }
  Document& Set(const std::string& uri, EditedText text, int64_t version);
  // The editor's text of an open document, ready for its next edits. It reads the document's
  // text until its first edit: the document must stay as it is until then.
  EditedText Edited(const Document& d) const {
    return EditedText::Over(d.editorText(), d.textStarts.empty() ? d.index.starts() : d.textStarts,
                            encoding);
  }
  void Close(const std::string& uri);
  // The open document of `uri`, or nullptr.
  const Document* Find(const std::string& uri) const;
  // Reads every open document again, after a change of the code page; calls `done` for each.
  template <typename Done>
  void Reread(Done done) {
    for (auto& [uri, d] : documents_) {
      std::string text = d->editorText();
      done(Set(uri, text, d->version));
    }
  }
  // The open document of `params.textDocument.uri`; throws RequestError when none is open.
  Document& DocumentOf(const json& params);
  size_t size() const { return documents_.size(); }

  // Protocol ranges and positions of byte offsets, and back.
  json PositionOf(const Document& d, uint64_t offset) const;
  json RangeOf(const Document& d, Span span) const;
  // The byte offset of `params.position`, clamped to the document.
  uint64_t OffsetOf(const Document& d, const json& params) const;
  std::string EditorText(std::string_view bytes) const { return ToEditorText(bytes, codePage); }
  // Where `lost` stands and that the code page lacks it, for a refusal's message.
  std::string LostMessage(const Document& d, const LostCharacter& lost) const;

 private:
  std::map<std::string, std::unique_ptr<Document>> documents_;
};

}  // namespace wdc::lsp
