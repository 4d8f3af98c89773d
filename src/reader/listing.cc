// Builds and prints the listing of a compiled driver.
#include "reader/listing.h"

#include <cstdio>

#include "output/format_names.h"
#include "output/format_rules.h"
#include "output/record_format.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

using namespace format;

// Packed lines (the widths of a table) end before this column.
constexpr size_t kListingWidth = 78;
// Spaces for each level of depth; packed lines stand one level deeper than their key.
constexpr size_t kListingIndent = 2;

// Parents are made this way too: callers take the node, often with an empty value, and push
// children into it afterwards.
Node Leaf(std::string key, std::string value, bool layout = false) {
  Node n;
  n.key = std::move(key);
  n.value = std::move(value);
  n.layout = layout;
  return n;
}

// A number without a record still gives a text, such as "record 7 (none)", so a bad reference
// shows in the listing instead of stopping it. Typefaces add their escaped name, since the kind
// alone would not tell two of them apart.
std::string RecordRef(const Driver& d, uint16_t n) {
  const Record* r = d.record(n);
  if (r == nullptr) return "record " + Decimal(n) + " (none)";
  std::string text = "record " + Decimal(n) + " (" + KindName(r->kind);
  if (r->kind == Kind::kTypeface) text += " " + EscapeBytes(r->typeface.name);
  return text + ")";
}

// The bytes follow the number if there is a commands record and it holds that many commands;
// otherwise the number stands alone.
std::string CommandRef(const Driver& d, uint16_t n) {
  const Record* commands = d.commands();
  std::string text = Decimal(n);
  if (commands != nullptr && n < commands->commands.commands.size()) {
    text += " " + EscapeBytes(commands->commands.commands[n]);
  }
  return text;
}

void AddHeader(const Record& r, Node& n) {
  const HeaderBody& h = r.header;
  // Building the string with an explicit size compares all kMagicSize bytes, even if one of them
  // were zero. A magic of another length, the empty one included, is marked as wrong.
  bool right = h.magic.size() == kMagicSize && h.magic == std::string(kMagic, kMagicSize);
  n.children.push_back(Leaf("magic", EscapeBytes(h.magic) + (right ? "" : " (wrong)")));
  n.children.push_back(Leaf("global flags", FlagsText(h.flags, kGlobalFlagNames)));
  n.children.push_back(Leaf("models", Decimal(h.models.size())));
}

void AddCommands(const Record& r, Node& n) {
  const CommandsBody& c = r.commands;
  n.children.push_back(Leaf(
      "command count", Decimal(c.count) + " (" + Decimal(kStandardCommandSlots) + " standard, " +
                           Decimal(c.count - kStandardCommandSlots) + " font)"));
  for (size_t i = 0; i < c.commands.size(); ++i) {
    // Empty standard slots are skipped, while font commands are listed even when empty. A slot
    // without a keyword and the font commands are labelled with their index, the same number that
    // CommandRef prints.
    if (i < static_cast<size_t>(kStandardCommandSlots)) {
      if (c.commands[i].empty()) continue;
      const char* keyword = kStandardCommandNames[i];
      n.children.push_back(
          Leaf(keyword != nullptr ? keyword : "slot " + Decimal(i), EscapeBytes(c.commands[i])));
    } else {
      n.children.push_back(Leaf("font command " + Decimal(i), EscapeBytes(c.commands[i])));
    }
  }
}

void AddModel(const Driver& d, const Record& r, const References& refs, Node& n) {
  const ModelBody& m = r.model;
  n.children.push_back(Leaf("MIN_X", Decimal(m.minX)));
  n.children.push_back(Leaf("MIN_Y", Decimal(m.minY)));
  n.children.push_back(Leaf("SKIP_X", Decimal(m.skipX)));
  n.children.push_back(Leaf("SKIP_Y", Decimal(m.skipY)));
  n.children.push_back(Leaf("flags", FlagsText(m.flags, kModelFlagNames)));
  n.children.push_back(Leaf("typefaces", Decimal(m.typefaces.size())));
  for (size_t i = 0; i < m.typefaces.size(); ++i) {
    uint16_t t = m.typefaces[i];
    // The marker for a missing typeface is spelled out here, because looking it up as a record
    // number would make it read like a broken reference. Entries are labelled from 1, while record
    // numbers are printed as stored.
    n.children.push_back(Leaf("typeface " + Decimal(i + 1),
                              t == kTypefaceNotFound ? "0xFFFF (not found)" : refs.record(t)));
  }
  std::string names;
  // A model record does not hold its own names: they stand in the header, taken to be record 0, so
  // the list of records must not be empty. Several header entries may point to one model; their
  // names are then joined by commas.
  for (const ModelEntry& e : d.records[0].header.models) {
    if (e.record == r.number) names += (names.empty() ? "" : ", ") + EscapeBytes(e.name);
  }
  if (!names.empty()) n.children.push_back(Leaf("named", names));
}

void AddTypeface(const Record& r, const References& refs, Node& n) {
  const TypefaceBody& t = r.typeface;
  n.children.push_back(Leaf("name", EscapeBytes(t.name)));
  n.children.push_back(
      Leaf("class",
           Decimal(t.typefaceClass) + (t.typefaceClass < kTypefaceClassCount
                                           ? std::string(" ") + TypefaceClassName(t.typefaceClass)
                                           : " (no such class)")));
  n.children.push_back(Leaf("flags", FlagsText(t.flags, kTypefaceFlagNames)));
  // Record number 0 means that the typeface has no translate table, so it is not passed on as a
  // reference.
  n.children.push_back(Leaf("translate", t.translate == 0 ? "none" : refs.record(t.translate)));
  n.children.push_back(Leaf("size count", Decimal(t.sizeCount)));
  bool proportional = (t.flags & kTypefaceProportional) != 0;
  for (size_t i = 0; i < t.fonts.size(); ++i) {
    const FontEntry& f = t.fonts[i];
    Node font = Leaf("font " + Decimal(i + 1), "");
    for (size_t w = 0; w < kFontEntryWords; ++w) {
      // The plain number is the default, and two cases replace it. Width words become a record
      // reference in a proportional typeface and a width in a monospaced one; the font command
      // becomes a command reference.
      std::string value = Decimal(f.word[w]);
      if (w >= kFontWidth && w <= kFontWidthBoldItalic) {
        value = proportional ? refs.record(f.word[w]) : Decimal(MonospacedWidth(f.word[w]));
        // A monospaced width leaves its low byte zero. If it is not, the listing shows both parts,
        // such as "12 (low byte 3)", so that two words which differ there do not look equal.
        if (MonospacedWidthLowByte(f.word[w]) != 0 && !proportional) {
          value += " (low byte " + Decimal(MonospacedWidthLowByte(f.word[w])) + ")";
        }
      } else if (w == kFontCommand) {
        value = refs.command(f.word[w]);
      }
      font.children.push_back(Leaf(kFontFieldNames[w], value));
    }
    n.children.push_back(std::move(font));
  }
}

void AddWidths(const Record& r, Node& n) {
  Node widths = Leaf("widths", "");
  widths.packed = true;
  for (size_t i = 0; i < r.widths.widths.size(); ++i) {
    // Zero widths are left out, and the key is the character code, so a code that does not appear
    // in the output has the width 0.
    if (r.widths.widths[i] != 0)
      widths.children.push_back(Leaf(Decimal(i), Decimal(r.widths.widths[i])));
  }
  // Without this a table of zeros would print as a bare key with nothing under it.
  if (widths.children.empty()) widths.value = "all 0";
  n.children.push_back(std::move(widths));
}

void AddTranslates(const Record& r, Node& n) {
  const TranslatesBody& t = r.translates;
  n.children.push_back(Leaf("entries", Decimal(t.entries.size())));
  for (size_t i = 0; i < t.entries.size(); ++i) {
    const TranslateEntry& e = t.entries[i];
    n.children.push_back(
        Leaf("entry " + Decimal(i + 1), Decimal(e.code) + " -> " + EscapeBytes(e.output)));
  }
}

void AddBytes(const Record& r, Node& n) {
  std::string hex;
  // Room for two hex digits and the closing zero that snprintf writes.
  char two[4];
  for (uint8_t b : r.bytes) {
    std::snprintf(two, sizeof(two), "%02X", b);
    hex += two;
  }
  n.children.push_back(Leaf("bytes", hex));
}

// Prints one node as key, note and value, then its children one level deeper. Note and value are
// dropped with their punctuation when empty, so a parent without a value is just its key.
void FormatNode(const Node& n, size_t depth, std::string& out) {
  std::string indent(kListingIndent * depth, ' ');
  out += indent + n.key;
  if (!n.note.empty()) out += " (" + n.note + ")";
  if (!n.value.empty()) out += ": " + n.value;
  out += '\n';
  if (n.packed) {
    std::string line;
    for (const Node& c : n.children) {
      std::string pair = c.key + ":" + c.value;
      // A widths node stands at depth 2, so its indent is 4 and its lines start after 6 spaces.
      // With 66 characters collected, a pair of 5 gives 4 + 2 + 66 + 1 + 5 = 78 and still fits;
      // one more character starts a new line. The test for an empty line keeps a very long pair
      // from flushing a blank line before it.
      if (!line.empty() &&
          indent.size() + kListingIndent + line.size() + 1 + pair.size() > kListingWidth) {
        out += indent + std::string(kListingIndent, ' ') + line + '\n';
        line.clear();
      }
      line += (line.empty() ? "" : " ") + pair;
    }
    if (!line.empty()) out += indent + std::string(kListingIndent, ' ') + line + '\n';
    // Children of a packed node are printed as key and value alone; their notes and own children
    // would not appear.
    return;
  }
  for (const Node& c : n.children) FormatNode(c, depth + 1, out);
}

}  // namespace

// The index is the bit number. Entries not given are null, and the length of 16 lets FlagsText and
// FlagsJson look up any bit of the word.
const char* const kGlobalFlagNames[16] = {"USE_DYL", "HP_PCL_COMPATIBLE"};
// The null entry holds the place of bit 1, so that the third name belongs to bit 2, value 4.
const char* const kModelFlagNames[16] = {"LANDSCAPE_AVAILABLE", nullptr, "MIN_X_IS_DOTS_PER_INCH"};
const char* const kTypefaceFlagNames[16] = {"PROPORTIONAL", "SCALED", "SERIF",
                                            "MULTIPLE_WIDTH_TABLES"};

std::string FlagsText(uint16_t flags, const char* const names[16]) {
  std::string text = Hex4(flags);
  std::string parts;
  for (int bit = 0; bit < 16; ++bit) {
    if ((flags & (1u << bit)) == 0) continue;
    parts += parts.empty() ? "" : " ";
    // A set bit without a name appears as its own value in hex. Model flags of 3 therefore list
    // LANDSCAPE_AVAILABLE and then the hex form of 2.
    parts += names[bit] != nullptr ? names[bit] : Hex4(static_cast<uint16_t>(1u << bit));
  }
  return parts.empty() ? text : text + " (" + parts + ")";
}

std::string EscapeBytes(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char b : ByteView(bytes)) {
    // '<' opens an escape and the quote ends the text, so both are escaped themselves, as <60> and
    // <34>; an escape byte becomes <27>. This keeps a literal "<27>" in the data distinct from the
    // byte 27.
    if (b >= 0x20 && b < 0x7F && b != '<' && b != '"') {
      out += static_cast<char>(b);
    } else {
      out += "<" + std::to_string(b) + ">";
    }
  }
  return out + "\"";
}

References NumberedReferences(const Driver& d) {
  References refs;
  // Both functions hold the driver by reference, so the driver must outlive the References made
  // from it.
  refs.record = [&d](uint16_t n) { return RecordRef(d, n); };
  refs.command = [&d](uint16_t n) { return CommandRef(d, n); };
  return refs;
}

// Names of other records and of commands come through refs alone, so a caller can pass functions
// that name them in another way without changing how a record is listed.
Node RecordNode(const Driver& d, const Record& r, const References& refs) {
  Node n = Leaf("record " + Decimal(r.number), KindName(r.kind));
  n.note = "offset " + Decimal(r.offset) + ", " + Decimal(r.length) + " bytes";
  switch (r.kind) {
    case Kind::kHeader:
      AddHeader(r, n);
      // The model entries are added here and not in AddHeader because they need refs to name the
      // record they point to.
      for (size_t i = 0; i < r.header.models.size(); ++i) {
        const ModelEntry& e = r.header.models[i];
        n.children.push_back(
            Leaf("model " + Decimal(i + 1), EscapeBytes(e.name) + " -> " + refs.record(e.record)));
      }
      break;
    case Kind::kCommands:
      AddCommands(r, n);
      break;
    case Kind::kModel:
      AddModel(d, r, refs, n);
      break;
    case Kind::kTypeface:
      AddTypeface(r, refs, n);
      break;
    case Kind::kWidths:
      AddWidths(r, n);
      break;
    case Kind::kTranslates:
      AddTranslates(r, n);
      break;
    case Kind::kUnknown:
      AddBytes(r, n);
      break;
  }
  return n;
}

Node ListDriver(const Driver& d) {
  Node root;
  root.key = "compiled driver";
  root.value = Decimal(d.fileSize) + " bytes";
  // In a file shorter than the prefix the table offset and size could not have been read, so they
  // are not shown.
  if (d.fileSize >= kPrefixSize) {
    Node prefix = Leaf("prefix", "", true);
    prefix.children.push_back(Leaf("table offset", Decimal(d.tableOffset), true));
    // A table entry takes two bytes, so a size of 202 is shown as 101 entries.
    prefix.children.push_back(Leaf(
        "table size", Decimal(d.tableSize) + " (" + Decimal(d.tableSize / 2) + " entries)", true));
    root.children.push_back(std::move(prefix));
  }
  if (!d.records.empty()) {
    Node table = Leaf("record table", Decimal(d.records.size()) + " records", true);
    for (const Record& r : d.records) {
      table.children.push_back(Leaf(
          "record " + Decimal(r.number),
          "offset " + Decimal(r.offset) + ", " +
              (r.readable ? Decimal(r.length) + " bytes, " : "unreadable, ") + KindName(r.kind),
          true));
    }
    // The last table entry is the offset where the records end, not a record of its own. The table
    // must therefore not be empty when there are records.
    table.children.push_back(Leaf("end", "offset " + Decimal(d.table.back()), true));
    root.children.push_back(std::move(table));
  }
  References refs = NumberedReferences(d);
  for (const Record& r : d.records) root.children.push_back(RecordNode(d, r, refs));
  if (!d.problems.empty()) {
    Node problems = Leaf("problems", Decimal(d.problems.size()));
    for (const Problem& p : d.problems) {
      // Problems with the record number 0 are labelled as belonging to the file.
      problems.children.push_back(Leaf(p.record == 0 ? "file" : "record " + Decimal(p.record),
                                       "offset " + Decimal(p.offset) + ": " + p.text));
    }
    root.children.push_back(std::move(problems));
  }
  return root;
}

std::string FormatListing(const Node& root) {
  std::string out;
  FormatNode(root, 0, out);
  return out;
}

}  // namespace wdc::reader
