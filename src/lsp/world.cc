// Keeping the open documents read: every change is walked again whole, once for the analysis
// and lint together, and the blocks it left alone keep the analysis of the last reading.
#include "lsp/world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "lint/lint_observer.h"
#include "lsp/analyzer.h"
#include "walk/fan_out.h"
#include "walk/watch.h"

namespace wdc::lsp {

namespace {

// A line or a character of a position. Every kind of JSON number is looked at before it is
// converted: a float cast to an integer it does not fit is undefined.
uint32_t PositionNumber(const json& value, const char* name) {
  if (value.is_number_unsigned()) {
    return static_cast<uint32_t>(std::min<uint64_t>(value.get<uint64_t>(), UINT32_MAX));
  }
  if (value.is_number_integer()) {
    if (value.get<int64_t>() < 0)
      throw RequestError{error::kInvalidParams, std::string("negative position ") + name};
    return static_cast<uint32_t>(std::min<int64_t>(value.get<int64_t>(), UINT32_MAX));
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (d < 0) throw RequestError{error::kInvalidParams, std::string("negative position ") + name};
    if (d != std::floor(d))
      throw RequestError{error::kInvalidParams, std::string("position ") + name + " not whole"};
    return d >= double{UINT32_MAX} ? UINT32_MAX : static_cast<uint32_t>(d);
  }
  throw RequestError{error::kInvalidParams, std::string("position ") + name + " not a number"};
}

}  // namespace

Position PositionParam(const json& position) {
  if (!position.is_object()) throw RequestError{error::kInvalidParams, "a position is an object"};
  return {PositionNumber(position.at("line"), "line"),
          PositionNumber(position.at("character"), "character")};
}

int64_t VersionParam(const json& textDocument) {
  auto v = textDocument.find("version");
  if (v == textDocument.end() || v->is_null()) return 0;
  if (v->is_number_integer() && !(v->is_number_unsigned() && v->get<uint64_t>() > INT64_MAX))
    return v->get<int64_t>();
  throw RequestError{error::kInvalidParams, "a version is a whole number"};
}

Document& World::Set(const std::string& uri, EditedText text, int64_t version) {
  // The new reading is made whole before it replaces the old one: running out of memory half
  // way leaves the old document as it was, its line index still over its own bytes. The
  // document lives on the heap, so that the index's view of its bytes survives the swap.
  auto d = std::make_unique<Document>();
  d->uri = uri;
  d->version = version;
  LineStarts starts = text.TakeStarts();
  std::string editor = text.TakeText();
  if (IsOwnSourceBytes(editor, codePage)) {
    d->bytes = std::move(editor);
  } else {
    d->bytes = ToSourceBytes(editor, codePage, &d->lost);
    d->text = std::move(editor);
    d->ownText = true;
  }
  // A source of as many bytes as its text has characters of one byte only: its lines are the
  // text's, and the index keeps them for both.
  if (d->bytes.size() == d->editorText().size()) {
    d->index = LineIndex(d->bytes, std::move(starts), codePage, encoding, d->lost);
  } else {
    d->textStarts = std::move(starts);
    d->index = LineIndex(d->bytes, codePage, encoding, d->lost);
  }
  {
    Analyzer analyzer(d->bytes, d->analysis);
    auto old = documents_.find(uri);
    if (old != documents_.end() && old->second) {
      analyzer.Reserve(old->second->analysis);
      analyzer.Reuse(old->second->analysis, old->second->bytes);
    }
    lint::LintObserver lint(d->bytes);
    FanOut both({{&analyzer, &analyzer}, {&lint, &lint}});
    bool whole = WatchCompilation(d->bytes, both, both);
    analyzer.Finish();
    lint.Finish();
    d->findings = lint::TakeFindings(lint);
    // The blocks came out other than the earlier reading had them: what was lent may not
    // hold, and the analysis is made again from the walk alone.
    if (analyzer.NeedsRereading(whole)) d->analysis = Analyze(d->bytes);
  }
  auto slot = documents_.find(uri);
  if (slot == documents_.end()) slot = documents_.emplace(uri, nullptr).first;
  slot->second.swap(d);
  return *slot->second;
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
