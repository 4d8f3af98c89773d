// Reads the suppression comments of the lines the compiler's walk delivers.
#include "lint/suppressions.h"

#include <algorithm>

#include "base/chars.h"

namespace wdc::lint {
namespace {

using warn::kBadSuppression;

constexpr std::string_view kMarker = "wdr-lint:";
constexpr std::string_view kLineForm = "disable=";
constexpr std::string_view kFileForm = "disable-file=";

bool Blank(char c) { return isBlank(static_cast<unsigned char>(c)); }

bool KnownName(std::string_view name) {
  if (name == "all" || name == kBadSuppression) return true;
  return std::any_of(Warnings().begin(), Warnings().end(),
                     [&](const WarningInfo& w) { return name == w.name; });
}

// The offset of the "!" that can hold a suppression in `text` (a line as the reader stores
// it, up to its first zero byte), or npos. Outside double quotes, a "!" is either a comment
// or text after a quoted argument; inside them it belongs to the argument. A backslash keeps
// the character after it inside quotes.
size_t SuppressionBang(std::string_view text) {
  bool inside = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inside && c == '\\') {
      ++i;
    } else if (c == '"') {
      inside = !inside;
    } else if (c == '!' && !inside) {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

class SuppressionReader::Reader {
 public:
  explicit Reader(Suppressions* into) : into_(into) {}

  // One line's text as the reader stores it, `line` its 1-based number.
  void line(uint32_t line, std::string_view text) {
    text = text.substr(0, text.find('\0'));
    // Most lines hold no marker at all: looking for it is quicker than following the quotes.
    if (text.find(kMarker) == std::string_view::npos) return;
    size_t bang = SuppressionBang(text);
    if (bang == std::string_view::npos) return;
    size_t at = bang + 1;
    while (at < text.size() && Blank(text[at])) ++at;
    if (text.substr(at, kMarker.size()) != kMarker) return;
    line_ = line;
    text_ = text;
    size_t form = at + kMarker.size();
    while (form < text.size() && Blank(text[form])) ++form;
    std::string_view rest = text.substr(form);
    bool ownLine = std::all_of(text.begin(), text.begin() + bang, Blank);
    if (rest.substr(0, kFileForm.size()) == kFileForm) {
      if (!ownLine) {
        problem(bang, text.size(),
                "a 'disable-file' suppression must stand on a line of its own: it silences "
                "nothing here");
        return;
      }
      names(form + kFileForm.size(), &into_->file);
    } else if (rest.substr(0, kLineForm.size()) == kLineForm) {
      names(form + kLineForm.size(), &into_->lines[line]);
    } else {
      problem(form, text.size(),
              "a suppression reads 'wdr-lint: disable=NAME' or 'wdr-lint: disable-file=NAME'");
    }
  }

 private:
  // The list of names at `at`: names joined by commas, blanks allowed around the commas; the
  // first blank that no comma follows ends it, and what follows is the author's remark.
  void names(size_t at, std::set<std::string>* into) {
    const std::string_view text = text_;
    for (;;) {
      size_t end = at;
      while (end < text.size() && !Blank(text[end]) && text[end] != ',') ++end;
      std::string_view name = text.substr(at, end - at);
      if (name.empty()) {
        problem(at, at, "a warning name is missing in the suppression");
      } else if (!KnownName(name)) {
        problem(at, end, "no warning is named '" + std::string(name) + "'");
      } else {
        into->insert(std::string(name));
      }
      size_t next = end;
      while (next < text.size() && Blank(text[next])) ++next;
      if (next == text.size() || text[next] != ',') return;
      at = next + 1;
      while (at < text.size() && Blank(text[at])) ++at;
    }
  }

  void problem(size_t begin, size_t end, std::string message) {
    Finding f;
    f.severity = Severity::kWarning;
    f.name = kBadSuppression;
    f.where = Location{line_, static_cast<uint32_t>(begin + 1),
                       static_cast<uint32_t>(std::max(end, begin + 1) + 1)};
    f.text = std::move(message);
    into_->problems.push_back(std::move(f));
  }

  Suppressions* into_;
  uint32_t line_ = 0;
  std::string_view text_;
};

bool Suppressions::silences(const Finding& warning) const {
  return silences(warning.name, warning.where.line);
}

namespace {

bool Names(const std::set<std::string>& names, std::string_view name) {
  return !names.empty() && (names.count("all") != 0 || names.count(std::string(name)) != 0);
}

}  // namespace

bool Suppressions::silences(std::string_view name, uint32_t line) const {
  return silencesEverywhere(name) || silencesOn(name, line);
}

bool Suppressions::silencesEverywhere(std::string_view name) const { return Names(file, name); }

bool Suppressions::silencesOn(std::string_view name, uint32_t line) const {
  auto here = lines.find(line);
  return here != lines.end() && Names(here->second, name);
}

bool MayHoldSuppressions(std::string_view bytes) {
  return FindSuppressionMarker(bytes, 0) != std::string_view::npos;
}

size_t FindSuppressionMarker(std::string_view bytes, size_t from) {
  return bytes.find(kMarker, from);
}

SuppressionReader::SuppressionReader(Suppressions* into) : reader_(new Reader(into)) {}
SuppressionReader::~SuppressionReader() = default;
void SuppressionReader::line(uint32_t line, std::string_view text) { reader_->line(line, text); }

}  // namespace wdc::lint
