// textDocument/hover: the finding's cause and fix, and what the compiler reads under the cursor.
#include <cstdio>
#include <optional>

#include "lsp/handlers.h"
#include "lsp/reference.h"

namespace wdc::lsp {
namespace {

// Builds one markdown text for the cursor's place: first the findings that lie there, each with
// its reference entry, then what Reading makes of the bytes, with a rule between the parts.
// Reading also passes back the span it describes, which becomes the hover's range; findings do not
// affect that range. When neither has anything to say, the answer is null.
const char* const kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                       "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                       "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                       "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// A byte as number, hexadecimal and character.
std::string ByteText(const World& world, int byte) {
  // A byte from 0 to 255 takes four characters and the terminator, so eight are enough.
  char hex[8];
  std::snprintf(hex, sizeof(hex), "0x%02X", byte);
  std::string text = std::to_string(byte) + " (" + hex + ", ";
  // Control names stand bare and characters go in backquotes: 27 gives 27 (0x1B, ESC), while 65
  // gives 65 (0x41, and then a quoted A).
  if (byte < 32 || byte == 127) return text + ByteName(world, byte) + ")";
  return text + "`" + ByteName(world, byte) + "`)";
}

}  // namespace

std::string ByteName(const World& world, int byte) {
  if (byte >= 0 && byte < 32) return kControlNames[byte];
  if (byte == 127) return "DEL";
  return world.EditorText(std::string(1, static_cast<char>(byte)));
}

namespace {

// Gives a copy of the first item whose span contains the offset, or nothing. Unlike NameAt, it
// does not fall back on an item that the cursor merely touches.
template <typename Table>
std::optional<typename Table::value_type> At(const Table& items, uint64_t offset) {
  for (const auto& item : items) {
    if (item.span.contains(offset)) return item;
  }
  return std::nullopt;
}

// What the compiler reads at `offset`, in a sentence or a reference entry, and its bytes.
std::string Reading(const World& world, const Document& d, uint64_t offset, Span* range) {
  const Analysis& a = d.analysis;
  // The first table with a hit wins, so this order decides which reading is shown wherever spans
  // overlap; keywords come last.
  if (auto e = At(a.escapes, offset)) {
    *range = e->span;
    return "Byte escape: the byte " + ByteText(world, e->byte);
  }
  if (auto w = At(a.widths, offset)) {
    *range = w->span;
    return "Width of byte " + ByteText(world, w->code) + ": " + std::to_string(w->width);
  }
  if (auto t = At(a.translations, offset)) {
    *range = t->span;
    std::string text = "Translation of byte " + ByteText(world, t->code) + " to ";
    if (t->bytes.empty()) return text + "no bytes";
    text += t->bytes.size() == 1 ? "the byte " : std::to_string(t->bytes.size()) + " bytes: ";
    for (size_t i = 0; i < t->bytes.size(); ++i) {
      if (i > 0) text += ", ";
      // Without the cast, a byte such as 0xE9 would come out as -23 instead of 233 where char is
      // signed.
      text += ByteText(world, static_cast<unsigned char>(t->bytes[i]));
    }
    return text;
  }
  if (auto c = At(a.classes, offset)) {
    *range = c->span;
    return "Typeface class `" + c->name + "`, number " + std::to_string(c->number);
  }
  if (const NameUse* n = NameAt(d, offset)) {
    *range = n->span;
    const NameUse* def = a.definitionOf(n->name);
    std::string name = "`" + world.EditorText(n->name) + "`";
    if (def == nullptr) return "No block is named " + name + ".";
    Position p = d.index.ToPosition(def->span.start);
    return std::string(ContextName(def->expected)) + " block " + name + ", defined on line " +
           std::to_string(p.line + 1) + ".";
  }
  if (auto k = At(a.keywords, offset)) {
    *range = k->span;
    return KeywordEntry(k->word, k->context);
  }
  return "";
}

}  // namespace

json Hover(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  uint64_t offset = world.OffsetOf(d, params);
  std::string text;
  for (const lint::Finding& f : d.findings) {
    Span span = FindingSpan(d, f.where);
    bool here = span.contains(offset) || (span.start == span.end && span.touches(offset));
    if (!here) continue;
    // A finding without a warning name is looked up by its message text instead.
    std::string entry = f.name.empty() ? CatalogueEntry(f.text) : WarningEntry(f.name);
    if (!text.empty()) text += "\n\n---\n\n";
    text += "**" + world.EditorText(f.text) + "**";
    if (!f.name.empty()) text += " [-W" + f.name + "]";
    if (!entry.empty()) text += "\n\n" + entry;
  }
  Span range{offset, offset};
  std::string reading = Reading(world, d, offset, &range);
  if (!reading.empty()) {
    if (!text.empty()) text += "\n\n---\n\n";
    text += reading;
  }
  if (text.empty()) return nullptr;
  json hover = {{"contents", {{"kind", "markdown"}, {"value", text}}}};
  // If Reading matched nothing, the range is still empty at the cursor and is left out of the
  // answer.
  if (range.end > range.start) hover["range"] = world.RangeOf(d, range);
  return hover;
}

}  // namespace wdc::lsp
