// The canonical layout of driver sources.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
namespace wdc::format {
// One line of a file: its text and the line end that followed it (CR, LF, CR LF or LF CR;
// none for a last line without one). A Ctrl-Z that ends a line for the compiler's reader
// stays inside the text here: the layout keeps such a line whole.
struct Line {
  std::string_view text;
  std::string_view end;
  size_t start = 0;  // offset of the text in the file
};
// The line that starts at `*pos`, moving `*pos` past its line end.
Line NextLine(std::string_view bytes, size_t* pos);

// Takes the layout a line at a time, in the order of the file.
class LayoutSink {
 public:
  virtual ~LayoutSink() = default;
  // The new text of `line`; the line keeps its own end, `line.end`.
  virtual void line(const Line& line, std::string_view text) = 0;
};

// The source in its canonical layout; never changes what the source compiles to. It keeps
// every line and line end of the source, changing only blanks within lines.
std::string FormatSource(std::string_view bytes);
// The same layout handed to `sink` while the compiler's walk reads the source: only the lines
// of a block of statements still open wait, for the column of its arguments.
void FormatSource(std::string_view bytes, LayoutSink& sink);
}  // namespace wdc::format
