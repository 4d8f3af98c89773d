// The JSON form of the listing: the same fields as the text, with numbers as numbers.
#include "reader/json_listing.h"

#include <nlohmann/json.hpp>

#include "output/format_names.h"
#include "output/format_rules.h"
#include "output/record_format.h"
#include "reader/listing.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

using namespace format;
using Json = nlohmann::ordered_json;
// Objects are made as objects, never by a first j["key"] on a null value: when memory runs out
// there, the library leaves a value that says it is an object and holds none, and its
// destructor then reads through a null pointer.

// Bytes both ways: the escape notation for reading, the numbers for tools.
Json BytesJson(const std::string& bytes) {
  Json j = Json::object();
  std::string text = EscapeBytes(bytes);
  // EscapeBytes puts its result between double quotes; substr drops the first and last character.
  // Empty bytes give a text of size 2, so substr(1, 0) yields an empty string.
  j["text"] = text.substr(1, text.size() - 2);
  Json values = Json::array();
  // Going through unsigned char makes bytes from 128 up come out as 128 to 255 rather than as
  // negative numbers.
  for (unsigned char b : ByteView(bytes)) values.push_back(b);
  j["bytes"] = values;
  return j;
}

// Model flags of 3 give value 3 and the names ["LANDSCAPE_AVAILABLE", 2]: bit 1 has no name, so
// its own value stands in the array as a number and no set bit is lost.
Json FlagsJson(uint16_t flags, const char* const names[16]) {
  Json j = Json::object();
  j["value"] = flags;
  Json set = Json::array();
  for (unsigned bit = 0; bit < 16; ++bit) {
    if ((flags & (1u << bit)) == 0) continue;
    if (names[bit] != nullptr) {
      set.push_back(names[bit]);
    } else {
      set.push_back(1u << bit);
    }
  }
  j["names"] = set;
  return j;
}

// Adds its fields to the object that RecordJson has already started, as the other body functions
// do, so the keys must differ from number, offset, length and kind.
void HeaderJson(const HeaderBody& h, Json& j) {
  j["magic"] = BytesJson(h.magic);
  j["globalFlags"] = FlagsJson(h.flags, kGlobalFlagNames);
  Json models = Json::array();
  for (const ModelEntry& e : h.models) {
    // The library turns a braced list of pairs that start with a string into an object, so each
    // entry becomes one with the keys name and record.
    models.push_back({{"name", BytesJson(e.name)}, {"record", e.record}});
  }
  j["models"] = models;
}

void CommandsJson(const CommandsBody& c, Json& j) {
  j["commandCount"] = c.count;
  Json commands = Json::array();
  for (size_t i = 0; i < c.commands.size(); ++i) {
    Json command = Json::object();
    command["number"] = i;
    // Empty slots are written too, unlike in the text listing, so a command's position in the
    // array equals its number. The range test must come first, since the name table is read with
    // the same index.
    if (i < static_cast<size_t>(kStandardCommandSlots) && kStandardCommandNames[i] != nullptr) {
      command["keyword"] = kStandardCommandNames[i];
    }
    command["command"] = BytesJson(c.commands[i]);
    commands.push_back(command);
  }
  j["commands"] = commands;
}

void ModelJson(const ModelBody& m, Json& j) {
  j["MIN_X"] = m.minX;
  j["MIN_Y"] = m.minY;
  j["SKIP_X"] = m.skipX;
  j["SKIP_Y"] = m.skipY;
  j["flags"] = FlagsJson(m.flags, kModelFlagNames);
  j["typefaces"] = m.typefaces;
}

Json FontJson(const FontEntry& f, bool proportional) {
  Json e = Json::object();
  for (size_t w = kFontHeight; w <= kFontWidthScale; ++w) e[kFontFieldNames[w]] = f.word[w];
  // The raw word is kept in both cases. The second key tells how to read it: "table" holds the
  // number of a width table record, "width" the value that MonospacedWidth takes from the word.
  for (size_t w = kFontWidth; w <= kFontWidthBoldItalic; ++w) {
    Json width = Json::object();
    width["word"] = f.word[w];
    if (proportional) {
      width["table"] = f.word[w];
    } else {
      width["width"] = MonospacedWidth(f.word[w]);
    }
    e[kFontFieldNames[w]] = width;
  }
  e[kFontFieldNames[kFontCommand]] = f.word[kFontCommand];
  return e;
}

void TypefaceJson(const TypefaceBody& t, Json& j) {
  j["name"] = BytesJson(t.name);
  j["class"] = t.typefaceClass;
  // A class outside the known range keeps its number but gets no className, so TypefaceClassName
  // is not called with a value it has no name for.
  if (t.typefaceClass < kTypefaceClassCount) j["className"] = TypefaceClassName(t.typefaceClass);
  j["flags"] = FlagsJson(t.flags, kTypefaceFlagNames);
  j["translate"] = t.translate;
  j["sizeCount"] = t.sizeCount;
  // The flag belongs to the typeface, not to a font, so one reading of the width words holds for
  // all its fonts.
  bool proportional = (t.flags & kTypefaceProportional) != 0;
  Json fonts = Json::array();
  for (const FontEntry& f : t.fonts) fonts.push_back(FontJson(f, proportional));
  j["fonts"] = fonts;
}

void TranslatesJson(const TranslatesBody& t, Json& j) {
  Json entries = Json::array();
  for (const TranslateEntry& e : t.entries) {
    entries.push_back({{"code", e.code}, {"output", BytesJson(e.output)}});
  }
  j["entries"] = entries;
}

// The common keys come first and the body's after them, an order that ordered_json keeps in the
// output. The kind decides which body is read, so it must agree with the body that was decoded.
Json RecordJson(const Record& r) {
  Json j = Json::object();
  j["number"] = r.number;
  j["offset"] = r.offset;
  j["length"] = r.length;
  j["kind"] = KindName(r.kind);
  switch (r.kind) {
    case Kind::kHeader:
      HeaderJson(r.header, j);
      break;
    case Kind::kCommands:
      CommandsJson(r.commands, j);
      break;
    case Kind::kModel:
      ModelJson(r.model, j);
      break;
    case Kind::kTypeface:
      TypefaceJson(r.typeface, j);
      break;
    case Kind::kWidths:
      j["widths"] = r.widths.widths;
      break;
    case Kind::kTranslates:
      TranslatesJson(r.translates, j);
      break;
    case Kind::kUnknown:
      // The library writes a vector of bytes as an array of numbers. Here "bytes" is that plain
      // array, while BytesJson uses the same key inside an object next to "text".
      j["bytes"] = r.bytes;
      break;
  }
  return j;
}

}  // namespace

std::string JsonListing(const Driver& d) {
  Json j = Json::object();
  j["size"] = d.fileSize;
  j["tableOffset"] = d.tableOffset;
  j["tableSize"] = d.tableSize;
  j["table"] = d.table;
  Json records = Json::array();
  for (const Record& r : d.records) records.push_back(RecordJson(r));
  j["records"] = records;
  // With no problems the key is still written, as an empty array, where the text listing leaves
  // the whole section out.
  Json problems = Json::array();
  for (const Problem& p : d.problems) {
    problems.push_back({{"record", p.record}, {"offset", p.offset}, {"text", p.text}});
  }
  j["problems"] = problems;
  // Model and typeface names may hold any byte; invalid UTF-8 is replaced, not fatal.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace wdc::reader
