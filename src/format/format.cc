// The layout: blocks indented by four, arguments of a block in one column, pairs one blank
// apart, comments in column 45. Only blanks change, and only where the reader ignores how
// many there are.
#include "format/format.h"

#include <cstring>
#include <vector>

#include "base/chars.h"
#include "compile/block_compilers.h"
#include "source/source_reader.h"

namespace wdc::format {
namespace {

constexpr size_t kIndent = 4;
constexpr size_t kCommentColumn = 44;  // 0-based
constexpr size_t kArgumentStep = 4;

// One line of the file: its text and the line end that followed it, as the reader splits them.
struct Line {
  std::string_view text;
  std::string_view end;
};

std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    size_t endLength = 1;
    char other = c == '\r' ? '\n' : '\r';
    if (i + 1 < bytes.size() && bytes[i + 1] == other) endLength = 2;
    lines.push_back(Line{bytes.substr(start, i - start), bytes.substr(i, endLength)});
    i += endLength - 1;
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(Line{bytes.substr(start), {}});
  return lines;
}

bool IsBlank(char c) { return isBlank(static_cast<unsigned char>(c)); }

// The words of a line's code, a quoted stretch kept whole with the blanks in it, and the
// comment: everything from the first word that starts with "!".
struct Words {
  std::vector<std::string_view> words;
  std::string_view comment;
  bool plain = true;  // false when only the indentation may change
};

Words SplitWords(std::string_view text) {
  Words w;
  if (text.find_first_of(std::string_view("\0\x1A\\", 3)) != std::string_view::npos) {
    w.plain = false;
    return w;
  }
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size()) break;
    if (text[i] == '!') {
      size_t end = text.size();
      while (end > i && IsBlank(text[end - 1])) --end;
      w.comment = text.substr(i, end - i);
      break;
    }
    size_t start = i;
    bool quoted = false;
    while (i < text.size() && (quoted || !IsBlank(text[i]))) {
      if (text[i] == '"') quoted = !quoted;
      ++i;
    }
    if (quoted) {
      w.plain = false;  // an open quote runs to the end of the line, blanks and all
      return w;
    }
    w.words.push_back(text.substr(start, i - start));
  }
  return w;
}

// The keyword as the splitter reads it: the first word folded, at most 31 characters.
std::string KeywordOf(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::string k;
  while (i < text.size() && !IsBlank(text[i]) && k.size() < SourceReader::kKeywordLength) {
    if (text[i] == '!') break;
    k += static_cast<char>(foldByte(static_cast<unsigned char>(text[i])));
    ++i;
  }
  return k;
}

enum Kind { kTop, kStatements, kPairs };

struct Layout {
  size_t depth = 0;
  size_t group = 0;  // lines of one block share the column of their arguments
  Kind kind = kTop;
};

const char* CloseOf(int block) {
  if (block == 0) return kFontKeywords.words[kCloseIndex];
  const KeywordTable* tables[] = {
      nullptr,          &kCommandsKeywords, &kTypefaceKeywords, &kTranslatesKeywords,
      &kWidthsKeywords, &kModelKeywords};
  return tables[block]->words[kCloseIndex];
}

// Depth and group of every line, from the block keywords alone.
std::vector<Layout> PlanLayout(const std::vector<Line>& lines) {
  std::vector<Layout> plan(lines.size());
  std::vector<int> open;  // top-level keyword indexes; 0 for a FONT block
  size_t group = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string k = KeywordOf(lines[n].text);
    Layout& l = plan[n];
    auto kindOfTop = [&] {
      if (open.empty()) return kTop;
      int b = open.back();
      return b == 3 || b == 4 ? kPairs : kStatements;
    };
    if (open.empty()) {
      int index = kTopLevelKeywords.find(k.c_str());
      l.depth = 0;
      l.kind = kTop;
      l.group = group;
      if (index >= 1 && index <= 5) {
        open.push_back(index);
        ++group;
      }
      continue;
    }
    // A closing line of an open block closes it and every block inside it.
    size_t closes = open.size();
    for (size_t i = open.size(); i-- > 0;) {
      if (k == CloseOf(open[i])) {
        closes = i;
        break;
      }
    }
    if (closes < open.size()) {
      open.resize(closes);
      l.depth = open.size();
      l.kind = kindOfTop();
      l.group = group++;
      continue;
    }
    bool inFont = open.back() == 0;
    bool inTypeface = open.back() == 2;
    if (k == "FONT" && (inFont || inTypeface)) {
      if (inFont) open.pop_back();
      l.depth = open.size();
      l.kind = kStatements;
      l.group = group;
      open.push_back(0);
      ++group;
      continue;
    }
    l.depth = open.size();
    l.kind = kindOfTop();
    l.group = group;
  }
  return plan;
}

std::string Spaces(size_t n) { return std::string(n, ' '); }

}  // namespace

std::string FormatSource(std::string_view bytes) {
  std::vector<Line> lines = SplitLines(bytes);
  std::vector<Layout> plan = PlanLayout(lines);
  std::vector<Words> words(lines.size());

  // The argument column of each group: past its longest keyword that has an argument.
  std::vector<size_t> column;
  for (size_t n = 0; n < lines.size(); ++n) {
    words[n] = SplitWords(lines[n].text);
    if (plan[n].group >= column.size()) column.resize(plan[n].group + 1, 0);
    const Words& w = words[n];
    if (plan[n].kind == kStatements && w.plain && w.words.size() >= 2) {
      size_t want = (w.words[0].size() + 2 + kArgumentStep - 1) / kArgumentStep * kArgumentStep;
      if (want > column[plan[n].group]) column[plan[n].group] = want;
    }
  }

  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    const Words& w = words[n];
    std::string text;
    // The last line without a line end is never read; it stays as it is.
    bool keep = line.end.empty() || line.text.size() > SourceReader::kLineLength;
    if (!keep) {
      std::string indent = Spaces(kIndent * plan[n].depth);
      if (!w.plain) {
        size_t first = 0;
        while (first < line.text.size() && IsBlank(line.text[first])) ++first;
        // Leading blanks are skipped everywhere; but a Ctrl-Z that starts a line is a
        // character only there.
        bool ctrlZFirst = first < line.text.size() && line.text[first] == '\x1A';
        text = ctrlZFirst ? std::string(line.text) : indent + std::string(line.text.substr(first));
      } else if (!w.words.empty() || !w.comment.empty()) {
        text = indent;
        for (size_t i = 0; i < w.words.size(); ++i) {
          if (i == 1 && plan[n].kind == kStatements) {
            size_t pad = column[plan[n].group] > w.words[0].size()
                             ? column[plan[n].group] - w.words[0].size()
                             : 1;
            text += Spaces(pad);
          } else if (i > 0) {
            text += ' ';
          }
          text += w.words[i];
        }
        if (!w.comment.empty()) {
          if (!w.words.empty()) {
            text += text.size() + 1 < kCommentColumn ? Spaces(kCommentColumn - text.size()) : " ";
          }
          text += w.comment;
        }
      }
      if (text.size() > SourceReader::kLineLength) keep = true;
      // A line emptied between a lone CR and an LF (or a lone LF and a CR) would join the two
      // line ends into one.
      if (text.empty() && n > 0 && lines[n - 1].end.size() == 1 &&
          lines[n - 1].end[0] != line.end[0]) {
        keep = true;
      }
    }
    if (keep) text = std::string(line.text);
    out += text;
    out += line.end;
  }
  return out;
}

}  // namespace wdc::format
