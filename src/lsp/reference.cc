// Finding keyword entries and catalogue entries in the built-in language reference.
#include "lsp/reference.h"

#include <vector>

namespace wdc::lsp {

// Lines() keeps views into this text rather than copies, so the text must outlive them and stay
// unchanged.
extern const char* const kLanguageReference;

namespace {

const std::vector<std::string_view>& Lines() {
  // Split once, on the first call, and shared by all later lookups.
  static const std::vector<std::string_view> lines = [] {
    std::vector<std::string_view> out;
    std::string_view text = kLanguageReference;
    while (!text.empty()) {
      size_t end = text.find('\n');
      out.push_back(text.substr(0, end));
      // A final newline adds no empty line, but blank lines inside the text are kept, since
      // FirstParagraph needs them: "a\n\nb" gives "a", "" and "b".
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return out;
  }();
  return lines;
}

// The lines of the section under the heading that starts with `heading`, up to the next
// heading of the same or a higher level.
std::vector<std::string_view> Section(std::string_view heading) {
  const std::vector<std::string_view>& lines = Lines();
  // The index of the first space equals the number of '#' signs: "### 4.1 " has level 3. A "####"
  // heading is therefore kept as part of the section, while "###" or "##" ends it.
  size_t level = heading.find(' ');
  std::vector<std::string_view> out;
  bool in = false;
  bool code = false;
  for (std::string_view line : lines) {
    // Inside a code fence a line starting with '#' is no heading and must not end the section.
    if (line.starts_with("```")) code = !code;
    if (!code && line.starts_with("#")) {
      size_t l = line.find(' ');
      if (in && l <= level) break;
      // The heading line itself is left out. When no heading matches, the result stays empty.
      if (!in && line.starts_with(heading)) {
        in = true;
        continue;
      }
    }
    if (in) out.push_back(line);
  }
  return out;
}

// The first paragraph of a section that is text, not a table or code.
std::string FirstParagraph(const std::vector<std::string_view>& lines) {
  // Blank lines, tables, fences and headings are skipped before the paragraph and end it once it
  // has begun. Its lines are joined with single spaces.
  std::string out;
  for (std::string_view line : lines) {
    if (line.empty()) {
      if (!out.empty()) break;
      continue;
    }
    if (line.starts_with("|") || line.starts_with("```") || line.starts_with("#")) {
      if (!out.empty()) break;
      continue;
    }
    if (!out.empty()) out += ' ';
    out += line;
  }
  return out;
}

// The trailing space belongs to the match: without it "### 4.1" would also fit a heading numbered
// 4.10. The result is null for a context that has no section.
const char* SectionOf(Context context) {
  switch (context) {
    case Context::kCommands:
      return "### 4.1 ";
    case Context::kModel:
      return "### 4.2 ";
    case Context::kTypeface:
    case Context::kFont:
      return "### 4.3 ";
    case Context::kWidths:
      return "### 4.4 ";
    case Context::kTranslates:
      return "### 4.5 ";
    default:
      return nullptr;
  }
}

// A block's opening and closing words give the same context: both FONT and END_FONT give kFont.
// kTopLevel stands for a word that neither opens nor closes a block.
Context BlockOfKeyword(std::string_view word) {
  if (word.starts_with("END_")) word.remove_prefix(4);
  if (word == "COMMANDS") return Context::kCommands;
  if (word == "TYPEFACE") return Context::kTypeface;
  if (word == "FONT") return Context::kFont;
  if (word == "TRANSLATES") return Context::kTranslates;
  if (word == "WIDTHS") return Context::kWidths;
  if (word == "MODEL") return Context::kModel;
  return Context::kTopLevel;
}

// Whether `text` is what `pattern` gives, %s standing for any text and %d for a number.
bool Matches(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return text.empty();
  if (pattern.starts_with("%s")) {
    // Tries each length for %s, the empty one first, until the rest of the pattern fits what is
    // left.
    for (size_t i = 0; i <= text.size(); ++i) {
      if (Matches(text.substr(i), pattern.substr(2))) return true;
    }
    return false;
  }
  if (pattern.starts_with("%d")) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // At least one digit is needed, so "-" alone fails. %d takes all the digits in a row and never
    // gives one back.
    return i > digits && Matches(text.substr(i), pattern.substr(2));
  }
  return !text.empty() && text[0] == pattern[0] && Matches(text.substr(1), pattern.substr(1));
}

}  // namespace

std::string_view LanguageReference() { return kLanguageReference; }

std::string KeywordEntry(std::string_view word, Context context) {
  std::string title = "**" + std::string(word) + "**";
  Context block = BlockOfKeyword(word);
  // FONT read inside TYPEFACE is looked up in the tables below, like an ordinary keyword of that
  // block.
  bool opensOrCloses =
      block != Context::kTopLevel && !(word == "FONT" && context == Context::kTypeface);
  if (opensOrCloses &&
      (context == Context::kTopLevel || word.starts_with("END_") || word == "FONT")) {
    // A block's opening or closing line: what the block is.
    const char* section = SectionOf(block == Context::kFont ? Context::kTypeface : block);
    std::string text = FirstParagraph(Section(section));
    if (word.starts_with("END_")) return title + " closes the " + ContextName(block) + " block.";
    // Without a paragraph the answer is empty rather than a bare title, which keeps to the promise
    // of an empty text for no entry.
    return text.empty() ? "" : title + " block: " + text;
  }
  const char* section = SectionOf(context);
  if (section == nullptr) return "";
  std::vector<std::string_view> lines = Section(section);
  // The tables of the section: a header row, a separator, then rows.
  std::string needle = "`" + std::string(word) + "`";
  std::string_view header, separator;
  std::vector<std::pair<std::string_view, std::string_view>> matches;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (!line.starts_with("|")) continue;
    // A line is a header only when a separator follows it. Both are stepped over, so neither can
    // be taken for a row.
    if (i + 1 < lines.size() && lines[i + 1].starts_with("|---")) {
      header = line;
      separator = lines[i + 1];
      ++i;
      continue;
    }
    // The search starts at 1 to pass the row's leading bar. Only the first cell counts, so a
    // keyword merely mentioned in a description does not match; the backquotes in `needle` rule
    // out longer words that contain it.
    std::string_view firstCell = line.substr(0, line.find('|', 1));
    if (firstCell.find(needle) != std::string_view::npos) matches.emplace_back(header, line);
  }
  if (matches.empty()) return "";
  // Within TYPEFACE and FONT, the FONT table comes last.
  auto m = context == Context::kFont ? matches.back() : matches.front();
  return title + " (" + ContextName(context) + ")\n\n" + std::string(m.first) + "\n" +
         std::string(separator) + "\n" + std::string(m.second);
}

namespace {

// The cause and the fix of the first entry of catalogue `section` whose heading (a pattern
// in backquotes) `matches`.
template <typename Match>
std::string EntryOf(std::string_view section, Match matches) {
  // `matches` receives the heading without its marks: "#### `Bad %d`" has 13 characters, and 6
  // from index 6 on give "Bad %d". The first accepted heading wins, so the order of entries
  // matters where two patterns fit one message.
  std::vector<std::string_view> lines = Section(section);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (!line.starts_with("#### `") || !line.ends_with("`")) continue;
    if (!matches(line.substr(6, line.size() - 7))) continue;
    std::vector<std::string_view> body;
    // The entry ends at the next heading of level three or deeper, so it cannot take in its
    // neighbour's fix.
    for (size_t j = i + 1; j < lines.size() && !lines[j].starts_with("###"); ++j)
      body.push_back(lines[j]);
    std::string cause = FirstParagraph(body);
    std::string fix;
    for (size_t j = 0; j < body.size(); ++j) {
      if (!body[j].starts_with("Fix:")) continue;
      // Starting at the "Fix:" line lets FirstParagraph gather a fix that runs over several lines.
      fix = FirstParagraph(
          std::vector<std::string_view>(body.begin() + static_cast<long>(j), body.end()));
      break;
    }
    std::string out = cause;
    if (!fix.empty()) out += "\n\n" + fix;
    return out;
  }
  return "";
}

}  // namespace

// Catalogue headings are patterns, since a message carries names and numbers; warning names are
// compared exactly.
std::string CatalogueEntry(std::string_view message) {
  return EntryOf("## 6.",
                 [message](std::string_view pattern) { return Matches(message, pattern); });
}

std::string WarningEntry(std::string_view name) {
  return EntryOf("## 7.", [name](std::string_view heading) { return heading == name; });
}

}  // namespace wdc::lsp
