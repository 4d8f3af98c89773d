// The record decoders: the layout of each kind of record, read back field by field.
#include "reader/record_decoders.h"

#include "output/record_format.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

using namespace format;

// Reads a count byte, then that many commands, each a length byte followed by its bytes, then two
// zero bytes. Like the other decoders it returns an empty text on success, else the first problem
// found; what was read before that stays in the body.
std::string DecodeCommands(const std::vector<uint8_t>& b, CommandsBody* c) {
  if (b.size() < 1 + kCommandsTrailerSize) return "too short for a commands record";
  c->count = b[0];
  size_t end = b.size() - kCommandsTrailerSize;
  size_t pos = 1;
  for (unsigned i = 0; i < c->count; ++i) {
    // Both tests stop at the trailer, not at the end of the record, so no command can take in the
    // closing zeros. The first must pass before the length byte is read. A length of 0 is valid
    // and gives an empty command.
    if (pos >= end) return "command " + Decimal(i) + " lies past the end of the record";
    size_t length = b[pos];
    if (pos + 1 + length > end) return "command " + Decimal(i) + " runs past the end of the record";
    c->commands.emplace_back(reinterpret_cast<const char*>(&b[pos + 1]), length);
    pos += 1 + length;
  }
  if (pos != end) return "bytes left between the last command and the two closing zero bytes";
  if (b[end] != 0 || b[end + 1] != 0) return "the record does not end in two zero bytes";
  // Tested last, so a record with too few slots but a sound layout has its commands in the body
  // when the problem is returned.
  if (c->count < static_cast<unsigned>(kStandardCommandSlots)) {
    return "command count " + Decimal(c->count) + " is below the " +
           Decimal(kStandardCommandSlots) + " standard slots";
  }
  return "";
}

std::string DecodeModel(const std::vector<uint8_t>& b, ModelBody* m) {
  if (b.size() < kModelTypefaces) return "too short for a model record";
  m->minX = getU16(&b[kModelMinX]);
  m->minY = getU16(&b[kModelMinY]);
  m->skipX = getU16(&b[kModelSkipX]);
  m->skipY = getU16(&b[kModelSkipY]);
  m->flags = getU16(&b[kModelFlags]);
  size_t count = getU16(&b[kModelTypefaceCount]);
  // The size must match exactly, which also keeps the loop below inside the record: each of the
  // count entries takes two bytes.
  if (kModelTypefaces + 2 * count != b.size()) {
    return "model record of " + Decimal(b.size()) + " bytes cannot hold its " + Decimal(count) +
           " typeface entries";
  }
  for (size_t i = 0; i < count; ++i) m->typefaces.push_back(getU16(&b[kModelTypefaces + 2 * i]));
  return "";
}

// Monospaced widths sit in the high byte with a zero low byte; record numbers of width
// tables are small, so they sit in the low byte.
void ClassifyWidthWords(FontEntry& f) {
  // Looks at all width words of the font together. If every low byte is zero, neither flag is set.
  // If some low byte is not, the words are table numbers when all high bytes are zero and no word
  // is 0; otherwise they are mixed. Words of 0x0005 give tables, while one word of 0x0C05 gives
  // mixed.
  bool lowZero = true, highZero = true;
  for (size_t w = kFontWidth; w <= kFontWidthBoldItalic; ++w) {
    lowZero = lowZero && MonospacedWidthLowByte(f.word[w]) == 0;
    highZero = highZero && MonospacedWidth(f.word[w]) == 0 && f.word[w] != 0;
  }
  f.tables = !lowZero && highZero;
  f.mixed = !lowZero && !highZero;
}

std::string DecodeTypeface(const std::vector<uint8_t>& b, TypefaceBody* t) {
  if (b.size() < kTypefaceFontEntries) return "too short for a typeface record";
  // The part after the fixed fields must divide evenly, so the loop below reads whole entries. No
  // entries at all passes here; TypefaceLooksCompiled turns that down.
  if ((b.size() - kTypefaceFontEntries) % kFontEntrySize != 0) {
    return "typeface record of " + Decimal(b.size()) +
           " bytes holds no whole number of font entries";
  }
  bool padded = ReadNameField(b.data(), kTypefaceNameSize, &t->name);
  t->typefaceClass = getU16(&b[kTypefaceClass]);
  t->flags = getU16(&b[kTypefaceFlags]);
  t->translate = getU16(&b[kTypefaceTranslate]);
  t->sizeCount = getU16(&b[kTypefaceSizeCount]);
  for (size_t at = kTypefaceFontEntries; at < b.size(); at += kFontEntrySize) {
    FontEntry f;
    for (size_t w = 0; w < kFontEntryWords; ++w) f.word[w] = getU16(&b[at + 2 * w]);
    ClassifyWidthWords(f);
    t->fonts.push_back(f);
  }
  // Reported at the end, so bytes after the name's zero do not keep the other fields and the fonts
  // from being read.
  if (!padded) return "the name field holds bytes after its terminating zero";
  return "";
}

std::string DecodeWidths(const std::vector<uint8_t>& b, WidthsBody* w) {
  if (b.size() != kWidthTableSize) {
    return "a width table has " + Decimal(kWidthTableSize) + " bytes, not " + Decimal(b.size());
  }
  // The table stores differences, and each width is the running sum modulo 256. The bytes 10, 5,
  // 251 give the widths 10, 15, 10: adding 251 in a byte is the same as taking away 5.
  uint8_t sum = 0;
  for (size_t i = 0; i < kWidthTableSize; ++i) {
    sum = static_cast<uint8_t>(sum + b[i]);
    w->widths[i] = sum;
  }
  return "";
}

std::string DecodeTranslates(const std::vector<uint8_t>& b, TranslatesBody* t) {
  if (b.size() < kTranslateEntries) return "too short for a translate table";
  size_t count = getU16(b.data());
  size_t pos = kTranslateEntries;
  for (size_t i = 0; i < count; ++i) {
    // An entry needs at least its length byte and its code. The length counts the code too, which
    // is why 0 is refused next. The bytes 3, 65, 27, 69 are one entry with code 65 and output 27,
    // 69, and the position moves on by 4.
    if (pos + 2 > b.size()) return "entry " + Decimal(i + 1) + " lies past the end of the record";
    size_t length = b[pos];
    if (length == 0) return "entry " + Decimal(i + 1) + " has the length 0";
    if (pos + 1 + length > b.size()) {
      return "entry " + Decimal(i + 1) + " runs past the end of the record";
    }
    TranslateEntry e;
    e.code = b[pos + 1];
    e.output.assign(reinterpret_cast<const char*>(&b[pos + 2]), length - 1);
    t->entries.push_back(e);
    pos += 1 + length;
  }
  if (pos != b.size()) return "bytes left after the last of its " + Decimal(count) + " entries";
  return "";
}

// Checks how the fields agree with each other, which decoding alone does not: no mixed width
// words, font commands beyond the standard slots, a known class, at least one font, and a stored
// size count that matches the fonts.
bool TypefaceLooksCompiled(const TypefaceBody& t) {
  uint32_t sizes = 0;
  for (const FontEntry& f : t.fonts) {
    if (f.mixed || f.word[kFontCommand] < kFirstFontCommand) return false;
    sizes += FontSizeCount(f);
  }
  // The stored count has 16 bits, so the sum is cut to 16 bits before comparing; a sum of 65540
  // matches a stored 4.
  return t.typefaceClass < kTypefaceClassCount && static_cast<uint16_t>(sizes) == t.sizeCount &&
         !t.fonts.empty();
}

}  // namespace

bool ReadNameField(const uint8_t* p, size_t width, std::string* name) {
  // Counts the bytes before the first zero; p must point to width readable bytes. The name is set
  // whatever the result. A field of 5 holding A, B, 0, X, 0 gives "AB" and false; one filled to
  // its full width without a zero gives true.
  size_t n = 0;
  while (n < width && p[n] != 0) ++n;
  name->assign(reinterpret_cast<const char*>(p), n);
  for (size_t i = n; i < width; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

std::string DecodeHeader(const std::vector<uint8_t>& b, HeaderBody* h) {
  if (b.size() < kHeaderFieldsSize) {
    return "header record shorter than its " + Decimal(kHeaderFieldsSize) + " fixed bytes";
  }
  h->magic.assign(reinterpret_cast<const char*>(b.data()), kMagicSize);
  h->flags = getU16(&b[kHeaderFlagsOffset]);
  size_t count = getU16(&b[kHeaderModelCountOffset]);
  // The exact match keeps every entry read below within the record.
  if (kHeaderFieldsSize + kModelEntrySize * count != b.size()) {
    return "header record of " + Decimal(b.size()) + " bytes cannot hold its " + Decimal(count) +
           " model entries";
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = &b[kHeaderFieldsSize + kModelEntrySize * i];
    ModelEntry m;
    m.record = getU16(e);
    // Bad padding is kept with the entry and does not fail the header, so the remaining models are
    // still read.
    m.padded = ReadNameField(e + 2, kModelNameSize, &m.name);
    h->models.push_back(m);
  }
  return "";
}

std::string DecodeAs(Kind kind, Record& r) {
  switch (kind) {
    case Kind::kCommands:
      // The body is emptied first in each case, because the decoders append to their lists:
      // decoding the same record twice would otherwise keep entries of the first try.
      r.commands = CommandsBody{};
      return DecodeCommands(r.bytes, &r.commands);
    case Kind::kModel:
      r.model = ModelBody{};
      return DecodeModel(r.bytes, &r.model);
    case Kind::kTypeface:
      r.typeface = TypefaceBody{};
      return DecodeTypeface(r.bytes, &r.typeface);
    case Kind::kWidths:
      r.widths = WidthsBody{};
      return DecodeWidths(r.bytes, &r.widths);
    case Kind::kTranslates:
      r.translates = TranslatesBody{};
      return DecodeTranslates(r.bytes, &r.translates);
    default:
      return "no decoder";
  }
}

// Decodes into the record's body for that kind and leaves it there even when the answer is false.
// The record's own kind is not changed, so setting it is up to the caller.
bool StrictlyLooksLike(Kind kind, Record& r) {
  if (!DecodeAs(kind, r).empty()) return false;
  switch (kind) {
    case Kind::kCommands:
      // A successful decode guarantees at least kStandardCommandSlots commands, so a standard slot
      // can be indexed without a further test.
      return r.commands.commands[kUnusedCommandSlot].empty();
    case Kind::kWidths:
      return WidthsConsistent(r.widths);
    case Kind::kTypeface:
      return TypefaceLooksCompiled(r.typeface);
    case Kind::kModel:
      return !r.model.typefaces.empty();
    default:
      // A translate table needs no further check, since its decoder already demands that the
      // entries fill the record exactly.
      return true;
  }
}

}  // namespace wdc::reader
