// The lines of a decompiled source, and the reasons why the bytes cannot come from one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reader/driver_image.h"
#include "reader/spelling.h"
#include "reader/text.h"

namespace wdc::reader {

// Indents of the decompiled source: block bodies, and the bodies of FONT blocks.
inline constexpr size_t kBodyIndent = 2;
inline constexpr size_t kFontIndent = 4;
// Lines of value pairs (widths, translations) end before this column when they can.
inline constexpr size_t kPairLineWidth = 78;

class SourceLines {
 public:
  explicit SourceLines(ControlBytes controls) : controls_(controls) {}

  // Why no source gives the bytes: `r` is the record at fault, or none for the whole file.
  void fail(const Record* r, const std::string& why);
  bool failed() const { return !reasons_.empty(); }
  const std::vector<std::string>& reasons() const { return reasons_; }
  const std::string& text() const { return out_; }

  void line(const std::string& text);
  void statement(const Record& r, size_t indent, const std::string& keyword,
                 const Spelling& argument = {});
  // A command string: control bytes as escapes when asked and the line still fits.
  void command(const Record& r, size_t indent, const std::string& keyword,
               const std::string& bytes);
  void number(const Record& r, size_t indent, const std::string& keyword, uint32_t value);
  // A name argument (NAME lines), taken as it stands.
  void name(const Record& r, size_t indent, const std::string& keyword, const std::string& bytes);
  // A symbol, where the empty name is spelled as two double quotes.
  void symbol(const Record& r, size_t indent, const std::string& keyword,
              const std::string& symbolName);
  // The spelling of a translation string between its quotes.
  std::string translation(const std::string& bytes, size_t room) const;

 private:
  ControlBytes controls_;
  std::vector<std::string> reasons_;
  std::string out_;
};

}  // namespace wdc::reader
