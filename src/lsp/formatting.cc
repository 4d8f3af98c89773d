// textDocument/formatting: the source in the canonical layout of `wdr fmt`, as one edit of the
// lines that change, so that the editor keeps its marks on the lines around them.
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

}  // namespace

json Formatting(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  const std::string& a = d.bytes;
  std::string b = format::FormatSource(a);
  json edits = json::array();
  if (a == b) return edits;
  // The lines before the first difference and after the last stay as they are.
  uint64_t same = 0;
  while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
  uint64_t start = d.index.ToOffset({d.index.ToPosition(same).line, 0});
  uint64_t tail = 0;
  while (tail < a.size() - start && tail < b.size() - start &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  uint64_t end = a.size() - tail;
  Position p = d.index.ToPosition(end);
  if (p.character != 0) end = d.index.ToOffset({p.line + 1, 0});
  uint64_t newEnd = b.size() - (a.size() - end);
  std::string_view formatted = std::string_view(b).substr(start, newEnd - start);
  std::string newText = d.LostIn({start, end}) != nullptr
                            ? Respell(world, d, {start, end}, formatted)
                            : world.EditorText(formatted);
  edits.push_back({{"range", world.RangeOf(d, {start, end})}, {"newText", newText}});
  return edits;
}

}  // namespace wdc::lsp
