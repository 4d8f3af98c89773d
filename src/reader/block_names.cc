// Choosing symbol names: readable where the lines allow, as short as needed where not.
#include "reader/block_names.h"

#include <vector>

#include "base/chars.h"
#include "reader/source_lines.h"
#include "reader/spelling.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

// Upper-case letters, digits and single underscores from a typeface name.
std::string NamePart(const std::string& name) {
  std::string out;
  // A run of other characters becomes one underscore, and none is put at the front.
  for (unsigned char c : ByteView(name)) {
    unsigned char f = foldByte(c);
    bool keep = (f >= 'A' && f <= 'Z') || (f >= '0' && f <= '9');
    if (keep) {
      out += static_cast<char>(f);
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

// Builds the TYPEFACE line of each model just as it would be written; one line that StatementLine
// cannot make rejects the whole set of names.
bool ListsFit(const Driver& d, const BlockNames& names) {
  for (const Record& r : d.records) {
    if (r.kind != Kind::kModel) continue;
    if (!StatementLine(kBodyIndent, "TYPEFACE", Spelling{TypefaceList(r.model, names), false})) {
      return false;
    }
  }
  return true;
}

BlockNames ReadableNames(const Driver& d) {
  BlockNames names;
  for (const Record& r : d.records) {
    std::string number = Decimal(r.number);
    if (r.kind == Kind::kTypeface) {
      std::string name = "T" + number;
      std::string part = NamePart(r.typeface.name);
      // The record number stands before the name, so cutting to 32 characters leaves it in place
      // and typefaces of equal name stay distinct. The cut may end on an underscore, which is
      // trimmed next.
      if (!part.empty()) name = (name + "_" + part).substr(0, kMaxSymbolName);
      while (name.back() == '_') name.pop_back();
      names[r.number] = name;
    } else if (r.kind == Kind::kWidths) {
      names[r.number] = "W" + number;
    } else if (r.kind == Kind::kTranslates) {
      names[r.number] = "X" + number;
    }
  }
  return names;
}

// Characters that make a symbol of one character on their own.
std::string ShortNameAlphabet() {
  std::string alphabet;
  // The comma is missing from the characters below because it separates the names in a typeface
  // list.
  for (int c = 'A'; c <= 'Z'; ++c) alphabet += static_cast<char>(c);
  // No digits: a WIDTH argument that starts with one is read as a number.
  alphabet += "#$%&'()*+-./:;<=>?@[\\]^_`{|}~";
  for (unsigned c = 0x80; c < 0xFF; ++c) {
    unsigned char b = static_cast<unsigned char>(c);
    // Only bytes that fold to themselves are taken, so no two of them become equal by folding.
    if (!isBlank(b) && foldByte(b) == b) alphabet += static_cast<char>(b);
  }
  return alphabet;
}

}  // namespace

std::string TypefaceList(const ModelBody& m, const BlockNames& names) {
  std::string list;
  for (size_t i = 0; i < m.typefaces.size(); ++i) {
    if (i > 0) list += ',';
    // A number without a name, such as 0xFFFF, leaves its place empty between the commas, so the
    // later names keep their positions.
    auto it = names.find(m.typefaces[i]);
    if (it != names.end()) list += it->second;
  }
  return list;
}

BlockNames ChooseBlockNames(const Driver& d) {
  BlockNames names = ReadableNames(d);
  if (ListsFit(d, names)) return names;
  std::string alphabet = ShortNameAlphabet();
  std::vector<int> named;
  for (const auto& entry : names) named.push_back(entry.first);
  // Records count from 1, so 0 matches none and the first try gives every block a character. Each
  // later try leaves one block unnamed, in ascending record order, and the first set that fits is
  // taken.
  std::vector<int> candidates{0};
  candidates.insert(candidates.end(), named.begin(), named.end());
  for (int empty : candidates) {
    size_t next = 0;
    for (int number : named) {
      // The unnamed block uses up no character: for records 3, 4 and 5 the first try gives A, B,
      // C, and the one that empties 4 gives A, nothing, B.
      names[number] = number == empty ? "" : std::string(1, alphabet[next++ % alphabet.size()]);
    }
    if (ListsFit(d, names)) return names;
  }
  // When no try fits, the names of the last one are returned.
  return names;
}

}  // namespace wdc::reader
