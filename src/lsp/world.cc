// Keeping the open documents read: every change is read again whole.
#include "lsp/world.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace wdc::lsp {

Position PositionParam(const json& position) {
  int64_t line = position.at("line").get<int64_t>();
  int64_t character = position.at("character").get<int64_t>();
  if (line < 0 || character < 0) throw RequestError{error::kInvalidParams, "negative position"};
  return {static_cast<uint32_t>(std::min<int64_t>(line, UINT32_MAX)),
          static_cast<uint32_t>(std::min<int64_t>(character, UINT32_MAX))};
}

Document& World::Set(const std::string& uri, std::string_view text, int64_t version) {
  std::unique_ptr<Document>& slot = documents_[uri];
  if (!slot) slot = std::make_unique<Document>();
  Document& d = *slot;
  d.uri = uri;
  d.version = version;
  d.text = std::string(text);
  d.lost.clear();
  d.bytes = ToSourceBytes(text, codePage, &d.lost);
  d.index = LineIndex(d.bytes, codePage, encoding, d.lost);
  d.analysis = Analyze(d.bytes);
  d.findings = lint::LintSource(uri, d.bytes);
  return d;
}

const LostCharacter* Document::LostIn(Span span) const {
  auto it = std::lower_bound(lost.begin(), lost.end(), span.start,
                             [](const LostCharacter& l, uint64_t o) { return l.offset < o; });
  return it != lost.end() && it->offset < span.end ? &*it : nullptr;
}

void World::Close(const std::string& uri) { documents_.erase(uri); }

const Document* World::Find(const std::string& uri) const {
  auto it = documents_.find(uri);
  return it == documents_.end() ? nullptr : it->second.get();
}

Document& World::DocumentOf(const json& params) {
  const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
  auto it = documents_.find(uri);
  if (it == documents_.end())
    throw RequestError{error::kInvalidParams, "document not open: " + uri};
  return *it->second;
}

json World::PositionOf(const Document& d, uint64_t offset) const {
  Position p = d.index.ToPosition(offset);
  return {{"line", p.line}, {"character", p.character}};
}

json World::RangeOf(const Document& d, Span span) const {
  return {{"start", PositionOf(d, span.start)}, {"end", PositionOf(d, span.end)}};
}

uint64_t World::OffsetOf(const Document& d, const json& params) const {
  return d.index.ToOffset(PositionParam(params.at("position")));
}

std::string World::LostMessage(const Document& d, const LostCharacter& lost) const {
  return "\"" + Utf8Of(lost.character) + "\" on line " +
         std::to_string(d.index.ToPosition(lost.offset).line + 1) + " is not in " +
         CodePageName(codePage);
}

}  // namespace wdc::lsp
