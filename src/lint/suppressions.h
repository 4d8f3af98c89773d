// Suppression comments: the warnings an author silences in the source itself.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lint/lint.h"

namespace wdc::lint {

// The warning about a suppression comment that names no warning, or that is not written in
// one of its two forms.
inline constexpr const char* kBadSuppression = "bad-suppression";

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
};

// The suppression comments of `bytes`, on the lines as the compiler's reader counts them.
Suppressions ReadSuppressions(std::string_view bytes);

}  // namespace wdc::lint
