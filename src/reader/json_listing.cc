// The JSON form of the listing: the same fields as the text, with numbers as numbers.
#include "reader/json_listing.h"

#include <nlohmann/json.hpp>

#include "base/keywords.h"
#include "output/record_format.h"
#include "reader/listing.h"

namespace wdc::reader {
namespace {

using namespace format;
using Json = nlohmann::ordered_json;

// Bytes both ways: the escape notation for reading, the numbers for tools.
Json BytesJson(const std::string& bytes) {
  Json j;
  std::string text = EscapeBytes(bytes);
  j["text"] = text.substr(1, text.size() - 2);
  Json values = Json::array();
  for (unsigned char b : bytes) values.push_back(b);
  j["bytes"] = values;
  return j;
}

Json FlagsJson(uint16_t flags, const char* const names[16]) {
  Json j;
  j["value"] = flags;
  Json set = Json::array();
  for (int bit = 0; bit < 16; ++bit) {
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

Json RecordJson(const Driver& d, const Record& r) {
  Json j;
  j["number"] = r.number;
  j["offset"] = r.offset;
  j["length"] = r.length;
  j["kind"] = KindName(r.kind);
  switch (r.kind) {
    case Kind::kHeader: {
      j["magic"] = BytesJson(r.header.magic);
      j["globalFlags"] = FlagsJson(r.header.flags, kGlobalFlagNames);
      Json models = Json::array();
      for (const ModelEntry& e : r.header.models) {
        models.push_back({{"name", BytesJson(e.name)}, {"record", e.record}});
      }
      j["models"] = models;
      break;
    }
    case Kind::kCommands: {
      j["commandCount"] = r.commands.count;
      Json commands = Json::array();
      for (size_t i = 0; i < r.commands.commands.size(); ++i) {
        Json c;
        c["number"] = i;
        if (i < 21) c["keyword"] = kCommandsKeywords.words[i + 5];
        c["command"] = BytesJson(r.commands.commands[i]);
        commands.push_back(c);
      }
      j["commands"] = commands;
      break;
    }
    case Kind::kModel:
      j["MIN_X"] = r.model.minX;
      j["MIN_Y"] = r.model.minY;
      j["SKIP_X"] = r.model.skipX;
      j["SKIP_Y"] = r.model.skipY;
      j["flags"] = FlagsJson(r.model.flags, kModelFlagNames);
      j["typefaces"] = r.model.typefaces;
      break;
    case Kind::kTypeface: {
      const TypefaceBody& t = r.typeface;
      j["name"] = BytesJson(t.name);
      j["class"] = t.typefaceClass;
      if (t.typefaceClass < kTypefaceClassCount)
        j["className"] = TypefaceClassName(t.typefaceClass);
      j["flags"] = FlagsJson(t.flags, kTypefaceFlagNames);
      j["translate"] = t.translate;
      j["sizeCount"] = t.sizeCount;
      bool proportional = (t.flags & kTypefaceProportional) != 0;
      Json fonts = Json::array();
      for (const FontEntry& f : t.fonts) {
        Json e;
        e["HEIGHT"] = f.word[kFontHeight];
        e["HEIGHT_MAX"] = f.word[kFontHeightMax];
        e["HEIGHT_DELTA"] = f.word[kFontHeightDelta];
        e["WIDTH_SCALE"] = f.word[kFontWidthScale];
        const char* names[] = {"WIDTH", "WIDTH_ITALIC", "WIDTH_BOLD", "WIDTH_BOLD_ITALIC"};
        for (size_t w = kFontWidth; w <= kFontWidthBoldItalic; ++w) {
          Json width;
          width["word"] = f.word[w];
          if (proportional) {
            width["table"] = f.word[w];
          } else {
            width["width"] = f.word[w] >> 8;
          }
          e[names[w - kFontWidth]] = width;
        }
        e["COMMAND"] = f.word[kFontCommand];
        fonts.push_back(e);
      }
      j["fonts"] = fonts;
      break;
    }
    case Kind::kWidths: {
      Json widths = Json::array();
      for (uint8_t w : r.widths.widths) widths.push_back(w);
      j["widths"] = widths;
      break;
    }
    case Kind::kTranslates: {
      Json entries = Json::array();
      for (const TranslateEntry& e : r.translates.entries) {
        entries.push_back({{"code", e.code}, {"output", BytesJson(e.output)}});
      }
      j["entries"] = entries;
      break;
    }
    case Kind::kUnknown: {
      Json bytes = Json::array();
      for (uint8_t b : r.bytes) bytes.push_back(b);
      j["bytes"] = bytes;
      break;
    }
  }
  (void)d;
  return j;
}

}  // namespace

std::string JsonListing(const Driver& d) {
  Json j;
  j["size"] = d.fileSize;
  j["tableOffset"] = d.tableOffset;
  j["tableSize"] = d.tableSize;
  j["table"] = d.table;
  Json records = Json::array();
  for (const Record& r : d.records) records.push_back(RecordJson(d, r));
  j["records"] = records;
  Json problems = Json::array();
  for (const Problem& p : d.problems) {
    problems.push_back({{"record", p.record}, {"offset", p.offset}, {"text", p.text}});
  }
  j["problems"] = problems;
  // Model and typeface names may hold any byte; invalid UTF-8 is replaced, not fatal.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace wdc::reader
