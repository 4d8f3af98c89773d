// The catalogue reader: entries are "####" headings, examples are fenced wd/console blocks.
#include "catalogue.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string_view>

namespace wdc::docs {
namespace {

// Splits at line feeds and drops one carriage return before each, so a document with either kind
// of line end compares equal to the plain strings used below. Blank lines stay, which keeps index
// + 1 equal to the line number in the document.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Cuts after the first space, then removes a pair of backticks that encloses the whole text: "####
// `Bad %s`" gives "Bad %s".
std::string StripHeading(const std::string& line) {
  std::string text = line.substr(line.find(' ') + 1);
  if (text.size() >= 2 && text.front() == '`' && text.back() == '`') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

// Words are split at white space, so a value cannot hold a blank. "status=1 nolineend" gives
// status "1" and nolineend "". Entries are added to the map, and a repeated key takes the later
// value.
void ParseSettings(const std::string& text, std::map<std::string, std::string>* settings) {
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    size_t eq = word.find('=');
    if (eq == std::string::npos) {
      (*settings)[word] = "";
    } else {
      (*settings)[word.substr(0, eq)] = word.substr(eq + 1);
    }
  }
}

struct Repeat {
  size_t begin;  // index of the first repeated line
  int count;
};

// Expands lines [from, to) into out; counters count the copies of each source line.
void Expand(const std::vector<std::string>& lines, size_t from, size_t to,
            std::vector<int>& counters, std::string& out, std::vector<std::string>* problems) {
  static const std::regex kRepeat(R"(^\s*! repeat (\d+) times:\s*$)");
  static const std::regex kEnd(R"(^\s*! end repeat\s*$)");
  for (size_t i = from; i < to; ++i) {
    std::smatch m;
    if (std::regex_match(lines[i], m, kRepeat)) {
      // Nested repeats raise the depth, so j stops at the end line that belongs to this repeat and
      // not at the first one found.
      int depth = 1;
      size_t j = i + 1;
      for (; j < to; ++j) {
        if (std::regex_match(lines[j], kRepeat)) ++depth;
        if (std::regex_match(lines[j], kEnd) && --depth == 0) break;
      }
      if (j == to) {
        problems->push_back("unclosed repeat: " + lines[i]);
        return;
      }
      int count = std::stoi(m[1].str());
      // The copies share the counters, so {n} runs on through nested repeats: a line repeated 2
      // times inside a repeat of 3 is numbered 1 to 6. A count of 0 leaves the body out.
      for (int k = 0; k < count; ++k) Expand(lines, i + 1, j, counters, out, problems);
      // Moves to the matching end line, which the loop then steps over; otherwise it would be
      // reported as stray.
      i = j;
      continue;
    }
    if (std::regex_match(lines[i], kEnd)) {
      problems->push_back("stray end of repeat");
      continue;
    }
    std::string line = lines[i];
    int copy = ++counters[i];
    // Replaces every {n} of the line with the same number. The loop ends because the digits put in
    // cannot form another {n}.
    for (size_t at; (at = line.find("{n}")) != std::string::npos;) {
      line.replace(at, 3, std::to_string(copy));
    }
    out += line;
    out += "\r\n";
  }
}

}  // namespace

// The counters start at zero on each call, so a line outside any repeat shows {n} as 1. Problems
// are appended to the caller's list; after an unclosed repeat the result holds only the lines
// before it.
std::string ExpandRepeats(const std::vector<std::string>& lines,
                          std::vector<std::string>* problems) {
  std::vector<int> counters(lines.size(), 0);
  std::string out;
  Expand(lines, 0, lines.size(), counters, out, problems);
  return out;
}

// Walks the section once, carrying the current heading, source and settings forward until a
// console block turns them into an example. Malformed parts are recorded as problems, and most of
// them do not stop the walk.
Catalogue ParseCatalogue(const std::string& markdown, const std::string& section,
                         const std::string& prompt) {
  Catalogue cat;
  std::vector<std::string> lines = SplitLines(markdown);
  size_t i = 0;
  while (i < lines.size() && lines[i] != section) ++i;
  if (i == lines.size()) {
    cat.problems.push_back("no section \"" + section + "\"");
    return cat;
  }

  std::string heading;
  std::vector<std::string> source;
  bool hasSource = false;
  bool isMessage = false;
  std::map<std::string, std::string> settings;
  static const std::regex kSettings(R"(^<!-- test: (.*) -->$)");
  for (++i; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The blank after the two signs matters: "### " and "#### " headings do not match, so only the
    // next section of the same level ends the walk.
    if (line.rfind("## ", 0) == 0) break;
    std::smatch m;
    if (line.rfind("#### ", 0) == 0) {
      heading = StripHeading(line);
      isMessage = line.find('`') != std::string::npos;
      cat.headings.push_back(heading);
      // A new entry starts clean, so that its examples cannot pick up a source or settings left by
      // the entry before.
      source.clear();
      hasSource = false;
      settings.clear();
    } else if (std::regex_match(line, m, kSettings)) {
      ParseSettings(m[1].str(), &settings);
    } else if (line == "```wd" || line == "```console") {
      bool isSource = line == "```wd";
      size_t start = i;
      std::vector<std::string> body;
      // Leaves i on the closing fence, which the outer loop then steps over.
      for (++i; i < lines.size() && lines[i] != "```"; ++i) body.push_back(lines[i]);
      if (i == lines.size()) {
        cat.problems.push_back("unclosed block at line " + std::to_string(start + 1));
        break;
      }
      if (heading.empty()) {
        cat.problems.push_back("example outside an entry at line " + std::to_string(start + 1));
        continue;
      }
      if (isSource) {
        // The source is kept after a console block, so several console blocks of one entry can run
        // it; a later wd block replaces it.
        source = body;
        hasSource = true;
        continue;
      }
      if (body.empty() || body[0].rfind(prompt, 0) != 0) {
        cat.problems.push_back("console block without \"" + prompt + "\" at line " +
                               std::to_string(start + 1));
        continue;
      }
      Example e;
      e.heading = heading;
      e.isMessage = isMessage;
      e.line = static_cast<int>(start + 1);
      e.hasSource = hasSource;
      if (hasSource) e.source = ExpandRepeats(source, &cat.problems);
      // Skips the prompt and the blank after it: with the prompt "$ wdc", the line "$ wdc A B"
      // gives "A B", and the bare prompt gives an empty tail.
      e.commandTail = body[0].size() > prompt.size() ? body[0].substr(prompt.size() + 1) : "";
      e.expected.assign(body.begin() + 1, body.end());
      e.settings = settings;
      settings.clear();  // a test comment belongs to the next console block only
      cat.examples.push_back(e);
    }
  }
  return cat;
}

// Turns the message into a regular expression that must match the whole line: "%d of %s" becomes
// "-?\d+ of .*", behind the optional error prefix.
bool LineMatchesMessage(const std::string& line, const std::string& message) {
  std::string pattern = R"((Error \S+ -?\d+: )?)";
  for (size_t i = 0; i < message.size(); ++i) {
    if (message.compare(i, 2, "%s") == 0) {
      pattern += ".*";
      ++i;
    } else if (message.compare(i, 2, "%d") == 0) {
      pattern += R"(-?\d+)";
      // Steps over the second character of the placeholder, as the loop itself passes only one.
      ++i;
    } else if (std::string_view(R"(^$\.*+?()[]{}|/)").find(message[i]) != std::string::npos) {
      pattern += '\\';
      pattern += message[i];
    } else {
      pattern += message[i];
    }
  }
  return std::regex_match(line, std::regex(pattern));
}

// Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty string,
// which ParseCatalogue then reports as a missing section.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace wdc::docs
