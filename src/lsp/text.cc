// Code page conversion of whole texts and the byte-to-position arithmetic of lines.
#include "lsp/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/utf8.h"
#include "platform/code_page_850.h"

namespace wdc::lsp {
namespace {

// The end of the run of ASCII bytes at `from`: eight bytes looked at at once.
size_t AsciiEnd(std::string_view text, size_t from) {
  size_t i = from;
  while (i + 8 <= text.size()) {
    uint64_t word;
    // The copy allows for an unaligned address. The mask takes the top bit of all eight bytes, so
    // the byte order does not matter; the loop below then finds the exact byte.
    std::memcpy(&word, text.data() + i, 8);
    if ((word & 0x8080808080808080u) != 0) break;
    i += 8;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

}  // namespace

std::string ToSourceBytes(std::string_view text, CodePage page, std::vector<LostCharacter>* lost) {
  if (page == CodePage::kUtf8) return std::string(text);
  std::string out;
  // Each character takes at least one byte in UTF-8 and gives exactly one here, so the result
  // never outgrows this room.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // Runs of ASCII are the same in every code page.
    size_t ascii = AsciiEnd(text, i);
    out.append(text, i, ascii - i);
    i = ascii;
    if (i == text.size()) break;
    // The editor's text is UTF-8; any bytes that are not stand for U+FFFD, which no code
    // page here has.
    Utf8Char decoded = DecodeUtf8(text, i);
    char32_t c = decoded.code;
    i += decoded.length;
    int byte = page == CodePage::kLatin1 ? (c < 0x100 ? static_cast<int>(c) : -1)
                                         : UnicodeToCodePage850(c);
    // Taken before the byte is added, the size is that byte's own offset. The offsets so rise
    // strictly, as the binary search in LineIndex::Character needs.
    if (byte < 0 && lost != nullptr) lost->push_back({out.size(), c});
    out += static_cast<char>(byte < 0 ? '?' : byte);
  }
  return out;
}

bool IsOwnSourceBytes(std::string_view text, CodePage page) {
  return page == CodePage::kUtf8 || AsciiEnd(text, 0) == text.size();
}

std::string ToEditorText(std::string_view bytes, CodePage page) {
  if (page == CodePage::kUtf8) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    unsigned char c = static_cast<unsigned char>(b);
    if (c < 0x80) {
      out += b;
    } else {
      AppendUtf8(page == CodePage::kLatin1 ? c : CodePage850ToUnicode(c), &out);
    }
  }
  return out;
}

std::string Utf8Of(char32_t c) {
  std::string out;
  AppendUtf8(c, &out);
  return out;
}

const char* CodePageName(CodePage page) {
  switch (page) {
    case CodePage::k850:
      return "code page 850";
    case CodePage::kLatin1:
      return "Latin-1";
    case CodePage::kUtf8:
      return "UTF-8";
  }
  return "";
}

LineIndex::LineIndex(std::string_view bytes, CodePage page, PositionEncoding encoding,
                     std::vector<LostCharacter> lost)
    : bytes_(bytes), page_(page), encoding_(encoding), lost_(std::move(lost)) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    // CR LF is one line end: with the step to its LF, the text a CR LF b has line starts 0 and 3,
    // and none at 2.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    if (bytes[i] == '\r' || bytes[i] == '\n') starts_.push_back(static_cast<uint32_t>(i + 1));
  }
}

uint64_t LineIndex::LineEnd(size_t line) const {
  if (line + 1 >= starts_.size()) return bytes_.size();
  // This is the last byte of the line end; for CR LF the next line steps back once more. The text
  // ab CR LF cd has starts 0 and 4, so its first line ends at 3, then at 2. The test against the
  // line's start keeps the look at `end - 1` within the line.
  uint64_t end = starts_[line + 1] - 1;
  if (end > starts_[line] && bytes_[end] == '\n' && bytes_[end - 1] == '\r') --end;
  return end;
}

void LineIndex::Character(uint64_t offset, uint32_t* bytes, uint32_t* units) const {
  char32_t c;
  if (page_ == CodePage::kUtf8) {
    Utf8Char decoded = DecodeUtf8(bytes_, offset);
    c = decoded.code;
    *bytes = decoded.length;
  } else {
    *bytes = 1;
    unsigned char b = static_cast<unsigned char>(bytes_[offset]);
    c = page_ == CodePage::kLatin1 || b < 0x80 ? b : CodePage850ToUnicode(b);
    // The editor's text may hold a "?" of its own, so only an entry at exactly this offset brings
    // a lost character back. A lost U+1F600 is then one source byte but 2 units in UTF-16, 4 in
    // UTF-8 and 1 in UTF-32.
    if (b == '?' && !lost_.empty()) {
      auto it = std::lower_bound(lost_.begin(), lost_.end(), offset,
                                 [](const LostCharacter& l, uint64_t o) { return l.offset < o; });
      if (it != lost_.end() && it->offset == offset) c = it->character;
    }
  }
  switch (encoding_) {
    case PositionEncoding::kUtf16:
      *units = c >= 0x10000 ? 2 : 1;
      break;
    case PositionEncoding::kUtf8:
      *units = page_ == CodePage::kUtf8 ? *bytes : Utf8Length(c);
      break;
    case PositionEncoding::kUtf32:
      *units = 1;
      break;
  }
}

uint32_t LineIndex::Units(uint64_t start, uint64_t end) const {
  end = std::min<uint64_t>(end, bytes_.size());
  uint32_t total = 0;
  // `start` has to be the start of a character. An `end` inside a character counts that character
  // whole.
  for (uint64_t o = start; o < end;) {
    uint32_t b = 1, u = 1;
    Character(o, &b, &u);
    o += b;
    total += u;
  }
  return total;
}

Position LineIndex::ToPosition(uint64_t offset) const {
  offset = std::min<uint64_t>(offset, bytes_.size());
  auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  size_t line = static_cast<size_t>(it - starts_.begin()) - 1;
  uint64_t end = std::min(offset, LineEnd(line));
  return {static_cast<uint32_t>(line), Units(starts_[line], end)};
}

uint64_t LineIndex::ToOffset(Position p) const {
  if (p.line >= starts_.size()) return bytes_.size();
  uint64_t o = starts_[p.line];
  uint64_t end = LineEnd(p.line);
  uint32_t units = 0;
  while (o < end) {
    uint32_t b = 1, u = 1;
    Character(o, &b, &u);
    // A position inside a character, as between the two UTF-16 units of one, gives the character's
    // start.
    if (units + u > p.character) break;
    units += u;
    o += b;
  }
  return o;
}

EditedText::EditedText(std::string text, PositionEncoding encoding)
    : text_(std::move(text)), encoding_(encoding) {
  for (uint64_t o = 1; o <= text_.size(); ++o) {
    if (StartsLine(o)) starts_.push_back(static_cast<uint32_t>(o));
  }
}

bool EditedText::StartsLine(uint64_t offset) const {
  std::string_view text = this->text();
  char before = text[offset - 1];
  if (before == '\n') return true;
  // A CR before an LF is half of a line end, and the line starts after the LF. A CR that ends the
  // text stands alone.
  return before == '\r' && (offset == text.size() || text[offset] != '\n');
}

uint64_t EditedText::ToOffset(Position p) const {
  std::string_view text = this->text();
  if (p.line >= starts_.size()) return text.size();
  uint64_t start = starts_[p.line];
  uint64_t next = p.line + 1 < starts_.size() ? starts_[p.line + 1] : text.size();
  // The line alone, with its line end, counted as a text of its own.
  std::string_view line = text.substr(start, next - start);
  return start + LineIndex(line, CodePage::kUtf8, encoding_).ToOffset({0, p.character});
}

void EditedText::Replace(uint64_t start, uint64_t end, std::string_view replacement) {
  // A line start at s depends on the bytes at s - 1 and s, so the starts in
  // [start, end + 1] may change; those past it only move.
  uint64_t first = std::max<uint64_t>(start, 1);
  // The search begins past the first entry, so the start at 0 is kept whatever is replaced.
  auto lo = std::lower_bound(starts_.begin() + 1, starts_.end(), first);
  auto hi = std::upper_bound(lo, starts_.end(), end + 1);
  std::string_view text = this->text();
  size_t size = text.size() - (end - start) + replacement.size();
  if (owned_ && size <= text_.capacity()) {
    text_.replace(start, end - start, replacement);
  } else {
    // Grown in place, the string would take twice its size: a large text is kept once.
    std::string grown;
    grown.reserve(size + size / 256);
    // `text` still views the old bytes, in text_ or in kept_, so neither may change until they are
    // copied.
    grown.append(text.substr(0, start)).append(replacement).append(text.substr(end));
    text_.swap(grown);
    owned_ = true;
    kept_ = {};
  }
  // Modulo 2^32, as unsigned adds are.
  auto delta = static_cast<uint32_t>(replacement.size() - (end - start));
  // This comes before the erase, which would invalidate `hi`. Removing 3 bytes makes `delta` 2^32
  // - 3, and adding that takes 3 off.
  for (auto it = hi; it != starts_.end(); ++it) *it += delta;
  LineStarts found;
  uint64_t last = std::min<uint64_t>(start + replacement.size() + 1, text_.size());
  // The changed range is read again in the new text. Putting x between the CR and LF of a CR LF b
  // drops the start at 3 and finds 2 and 4, as CR and LF now end a line each.
  for (uint64_t o = first; o <= last; ++o) {
    if (StartsLine(o)) found.push_back(static_cast<uint32_t>(o));
  }
  auto at = starts_.erase(lo, hi);
  starts_.insert(at, found.begin(), found.end());
}

}  // namespace wdc::lsp
