// Source bytes and the editor's text: the code page between them and positions in lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wdc::lsp {

// How the bytes of a source stand for characters.
enum class CodePage { k850, kLatin1, kUtf8 };
// How the protocol counts the characters of a line.
enum class PositionEncoding { kUtf16, kUtf8, kUtf32 };

// A character of the editor's text that the code page lacks, and the byte that stands for it.
struct LostCharacter {
  uint64_t offset;  // of its byte in the source
  char32_t character;
};

// The source bytes of an editor's text (UTF-8); a character the code page lacks becomes "?",
// and is listed in `lost` when given, in the order of the text.
std::string ToSourceBytes(std::string_view text, CodePage page,
                          std::vector<LostCharacter>* lost = nullptr);
// Whether ToSourceBytes gives back `text` as it is.
bool IsOwnSourceBytes(std::string_view text, CodePage page);
// The editor's text (UTF-8) of source bytes.
std::string ToEditorText(std::string_view bytes, CodePage page);
// One character in UTF-8.
std::string Utf8Of(char32_t c);
// The code page as messages name it.
const char* CodePageName(CodePage page);

// The offsets where the lines of a text start, the first 0. A text comes in one message, at
// most kMaxBody bytes: its offsets fit in 32 bits, half the room of a large source's table.
using LineStarts = std::vector<uint32_t>;

struct Position {
  uint32_t line = 0;
  uint32_t character = 0;
};

// Lines of a source as the protocol counts them (ended by CR LF, LF or CR), with conversions
// between byte offsets and positions.
class LineIndex {
 public:
  LineIndex() = default;
  // `lost` are the characters the editor has where the bytes hold a "?": positions count
  // them as the editor does.
  LineIndex(std::string_view bytes, CodePage page, PositionEncoding encoding,
            std::vector<LostCharacter> lost = {});
  // The same, with the line starts of `bytes` known: as EditedText::starts() gives them for a
  // text of the same line ends at the same offsets.
  LineIndex(std::string_view bytes, LineStarts starts, CodePage page, PositionEncoding encoding,
            std::vector<LostCharacter> lost = {})
      : bytes_(bytes),
        page_(page),
        encoding_(encoding),
        starts_(std::move(starts)),
        lost_(std::move(lost)) {}

  Position ToPosition(uint64_t offset) const;
  // The offset of a position; a position past a line's end is its end, a line past the last
  // the end of the source.
  uint64_t ToOffset(Position p) const;
  // Units of the position encoding in bytes [start, end) of one line.
  uint32_t Units(uint64_t start, uint64_t end) const;
  size_t lineCount() const { return starts_.size(); }
  // The offsets where lines start, the first 0.
  const LineStarts& starts() const { return starts_; }

 private:
  uint64_t LineEnd(size_t line) const;
  // Bytes of the character at `offset` and its units.
  void Character(uint64_t offset, uint32_t* bytes, uint32_t* units) const;

  std::string_view bytes_;
  CodePage page_ = CodePage::k850;
  PositionEncoding encoding_ = PositionEncoding::kUtf16;
  LineStarts starts_{0};
  std::vector<LostCharacter> lost_;
};

// The editor's text (UTF-8) through a run of its changes. Each change costs the lines it
// touches and a move of the bytes after it: the line starts are kept, not found again.
class EditedText {
 public:
  EditedText(std::string text, PositionEncoding encoding);
  // A text whose line starts are known, as starts() gave them.
  EditedText(std::string text, LineStarts starts, PositionEncoding encoding)
      : text_(std::move(text)), encoding_(encoding), starts_(std::move(starts)) {}
  // A text that its keeper holds until the text is taken: the first change makes the changed
  // text in one piece, so that a large text is not copied once more before it is changed.
  static EditedText Over(std::string_view text, LineStarts starts, PositionEncoding encoding) {
    EditedText edited(std::string(), std::move(starts), encoding);
    edited.kept_ = text;
    edited.owned_ = false;
    return edited;
  }

  // The offset of a position; a position past a line's end is its end, a line past the last
  // the end of the text.
  uint64_t ToOffset(Position p) const;
  // Replaces bytes [start, end), both within the text.
  void Replace(uint64_t start, uint64_t end, std::string_view replacement);
  std::string_view text() const { return owned_ ? std::string_view(text_) : kept_; }
  size_t lineCount() const { return starts_.size(); }
  // The offsets where lines start, the first 0.
  const LineStarts& starts() const { return starts_; }
  // Gives up the text and its line starts to their next keeper.
  std::string TakeText() {
    if (!owned_) text_.assign(kept_);
    owned_ = true;
    return std::move(text_);
  }
  LineStarts TakeStarts() { return std::move(starts_); }

 private:
  // Whether a line starts at `offset` (> 0): a line end is right before it.
  bool StartsLine(uint64_t offset) const;

  std::string text_;
  std::string_view kept_;  // the text before its first change, when `owned_` is false
  bool owned_ = true;
  PositionEncoding encoding_;
  LineStarts starts_{0};
};

}  // namespace wdc::lsp
