// textDocument/formatting and rangeFormatting: the source, or the lines of a range, in the
// canonical layout of `wdr fmt`, as one edit of the lines that change, so that the editor keeps
// its marks on the lines around them.
#include <algorithm>
#include <utility>

#include "base/chars.h"
#include "format/format.h"
#include "lsp/handlers.h"

namespace wdc::lsp {
namespace {

bool IsBlankByte(char c) { return isBlank(static_cast<unsigned char>(c)); }

// The editor's text of `formatted`, the new layout of the bytes of `replaced`. The layout
// changes only blanks, so its other bytes are those of the source in their order, and each
// takes the editor's own character back: a "?" that stands for a character the code page
// lacks becomes that character again. Should a byte other than a blank differ, the edit
// could not spell such a character, and formatting is refused.
std::string Respell(const World& world, const Document& d, Span replaced,
                    std::string_view formatted) {
  const std::string& a = d.bytes;
  auto refuse = [&] {
    return RequestError{error::kRequestFailed,
                        "cannot format: " + world.LostMessage(d, *d.LostIn(replaced)) +
                            ", and the edit would replace it"};
  };
  std::string out;
  uint64_t at = replaced.start;
  for (char c : formatted) {
    if (IsBlankByte(c)) {
      out += world.EditorText(std::string_view(&c, 1));
      continue;
    }
    while (at < replaced.end && IsBlankByte(a[at])) ++at;
    if (at == replaced.end || a[at] != c) throw refuse();
    const LostCharacter* lost = d.LostIn({at, at + 1});
    out += lost != nullptr ? Utf8Of(lost->character) : world.EditorText(std::string_view(&c, 1));
    ++at;
  }
  while (at < replaced.end && IsBlankByte(a[at])) ++at;
  if (at != replaced.end) throw refuse();
  return out;
}

// The edit that gives bytes [start, end) of the source the layout [newStart, newEnd) of `b`,
// the same lines formatted; `start` begins a line, `end` ends one. The lines at either end
// that stay as they are are left out. Null when nothing changes.
json EditOf(const World& world, const Document& d, std::string_view b, uint64_t start, uint64_t end,
            uint64_t newStart, uint64_t newEnd) {
  const std::string& a = d.bytes;
  uint64_t same = 0;
  while (start + same < end && newStart + same < newEnd && a[start + same] == b[newStart + same]) {
    ++same;
  }
  if (start + same == end && newStart + same == newEnd) return nullptr;
  uint64_t from = d.index.ToOffset({d.index.ToPosition(start + same).line, 0});
  newStart += from - start;
  uint64_t tail = 0;
  while (tail < end - from && tail < newEnd - newStart &&
         a[end - 1 - tail] == b[newEnd - 1 - tail]) {
    ++tail;
  }
  uint64_t to = end - tail;
  Position p = d.index.ToPosition(to);
  if (p.character != 0) to = std::min(end, d.index.ToOffset({p.line + 1, 0}));
  newEnd -= end - to;
  std::string_view formatted = b.substr(newStart, newEnd - newStart);
  std::string newText = d.LostIn({from, to}) != nullptr ? Respell(world, d, {from, to}, formatted)
                                                        : world.EditorText(formatted);
  return {{"range", world.RangeOf(d, {from, to})}, {"newText", newText}};
}

json EditsOf(json edit) {
  json edits = json::array();
  if (!edit.is_null()) edits.push_back(std::move(edit));
  return edits;
}

}  // namespace

json Formatting(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  std::string b = format::FormatSource(d.bytes);
  return EditsOf(EditOf(world, d, b, 0, d.bytes.size(), 0, b.size()));
}

// The lines the range touches take their layout in the whole document, formatted: a block's
// lines keep the one column of arguments that all its lines share.
json RangeFormatting(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  const json& range = params.at("range");
  uint64_t s = d.index.ToOffset(PositionParam(range.at("start")));
  uint64_t e = d.index.ToOffset(PositionParam(range.at("end")));
  if (e < s) std::swap(s, e);
  const std::string& a = d.bytes;
  std::string b = format::FormatSource(a);
  // The layout keeps every line and line end, so the lines of both go side by side.
  size_t at = 0, newAt = 0;
  bool found = false;
  uint64_t start = 0, end = 0, newStart = 0, newEnd = 0;
  while (at < a.size() && newAt < b.size()) {
    size_t line = at, newLine = newAt;
    format::NextLine(a, &at);
    format::NextLine(b, &newAt);
    // A range that ends where a line starts does not take that line; an empty one takes the
    // line it stands in.
    bool touched = s == e ? line <= s && (s < at || at == a.size()) : line < e && at > s;
    if (!touched) {
      if (found) break;
      continue;
    }
    if (!found) start = line, newStart = newLine;
    found = true;
    end = at, newEnd = newAt;
  }
  if (!found) return json::array();
  return EditsOf(EditOf(world, d, b, start, end, newStart, newEnd));
}

}  // namespace wdc::lsp
