// Suppression comments: the warnings an author silences in the source itself.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lint/lint.h"
#include "lint/warning_list.h"

namespace wdc::lint {

// What the suppression comments of a source silence. A comment
//   ! wdr-lint: disable=NAME[,NAME...]
// silences those warnings on its own line, and
//   ! wdr-lint: disable-file=NAME[,NAME...]
// on a line of its own (only blanks before the "!") silences them everywhere in the source.
// "all" stands for every warning. The "!" must be one the compiler does not read as part of a
// statement: a comment, or text after a quoted argument (outside its quotes), which it ignores.
struct Suppressions {
  std::set<std::string> file;                       // names off in the whole source
  std::map<uint32_t, std::set<std::string>> lines;  // 1-based line -> names off there
  std::vector<Finding> problems;                    // bad-suppression warnings
  // Whether `warning` is silenced where it stands.
  bool silences(const Finding& warning) const;
  // Whether the warning `name` on `line` is silenced.
  bool silences(std::string_view name, uint32_t line) const;
  // Whether it is silenced in the whole source; on `line` alone.
  bool silencesEverywhere(std::string_view name) const;
  bool silencesOn(std::string_view name, uint32_t line) const;
};

// Whether `bytes` hold a suppression comment at all: most sources have none.
bool MayHoldSuppressions(std::string_view bytes);
// Where the next marker a suppression comment holds starts in `bytes`, from `from` on; npos
// when none does. A line without one silences nothing.
size_t FindSuppressionMarker(std::string_view bytes, size_t from);

// Reads the suppression comments into `into`, one line at a time.
class SuppressionReader {
 public:
  explicit SuppressionReader(Suppressions* into);
  ~SuppressionReader();
  SuppressionReader(const SuppressionReader&) = delete;
  SuppressionReader& operator=(const SuppressionReader&) = delete;
  // A line as the reader stores it (its first 256 bytes, the comment not yet cut away), and
  // its 1-based number.
  void line(uint32_t line, std::string_view text);

 private:
  class Reader;
  std::unique_ptr<Reader> reader_;
};

}  // namespace wdc::lint
