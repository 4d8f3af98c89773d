// Compares what each editor grammar paints with the language server's semantic tokens, which
// come from the compiler's own reading of the source. vim_test.vim and textmate_test.js write
// the painting of every grammar fixture and example, a kind per character of each line, to
// WDC_PAINT_DIR/ENGINE/NAME.json; this test paints the same sources with the server's analysis
// and reports every run of characters where the two disagree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/chars.h"
#include "lsp/analysis.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kRoot = WDC_SOURCE_DIR;
const fs::path kPaints = WDC_PAINT_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The server's token types, in the words both sides are compared in.
std::string KindOf(wdc::lsp::TokenKind kind) {
  using wdc::lsp::TokenKind;
  switch (kind) {
    case TokenKind::kKeyword:
      return "keyword";
    case TokenKind::kBlockName:
      return "name";
    case TokenKind::kTypefaceClass:
      return "class";
    case TokenKind::kString:
      return "string";
    case TokenKind::kNumber:
      return "number";
    case TokenKind::kEscape:
      return "escape";
    case TokenKind::kOperator:
      return "separator";
    case TokenKind::kComment:
      return "comment";
    case TokenKind::kIgnored:
      return "ignored";
    case TokenKind::kInvalid:
      return "invalid";
  }
  return "?";
}

// The grammars tell apart more than the server does: their kinds (kinds.json) as the server's.
// A backslash that takes the next character is part of the server's string.
std::string ServerKindOfGrammarKind(const std::string& kind) {
  static const std::map<std::string, std::string> kMap = {
      {"block", "keyword"},       {"command", "keyword"}, {"flag", "keyword"},
      {"field", "keyword"},       {"name", "name"},       {"class", "class"},
      {"string", "string"},       {"word", "string"},     {"backslash", "string"},
      {"escape", "escape"},       {"number", "number"},   {"code", "number"},
      {"separator", "separator"}, {"comment", "comment"}, {"ignored", "ignored"},
      {"invalid", "invalid"},     {"plain", "plain"},
  };
  auto it = kMap.find(kind);
  return it == kMap.end() ? "unknown kind " + kind : it->second;
}

// A source's lines as the editors and the protocol split them (CR LF, LF or CR), each a kind
// per byte, which is a character in code page 850.
struct Painting {
  std::vector<std::string> text;
  std::vector<std::vector<std::string>> kinds;
};

Painting ServerPainting(const std::string& bytes) {
  Painting p;
  std::vector<size_t> starts{0};
  std::vector<size_t> ends;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    ends.push_back(i);
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    starts.push_back(i + 1);
  }
  ends.push_back(bytes.size());
  std::vector<std::string> byByte(bytes.size(), "plain");
  for (const wdc::lsp::Token& t : wdc::lsp::Analyze(bytes).tokens) {
    for (uint64_t i = t.span.start; i < t.span.end && i < bytes.size(); ++i)
      byByte[i] = KindOf(t.kind);
  }
  for (size_t line = 0; line < starts.size(); ++line) {
    p.text.push_back(bytes.substr(starts[line], ends[line] - starts[line]));
    p.kinds.emplace_back(byByte.begin() + static_cast<std::ptrdiff_t>(starts[line]),
                         byByte.begin() + static_cast<std::ptrdiff_t>(ends[line]));
  }
  return p;
}

// Where a grammar cannot paint as the server does, for a reason of regular-expression
// grammars; the one list of such cases. Lines and columns are 1-based, columns inclusive.
struct KnownDifference {
  const char* engine;  // "vim", "neovim", "textmate", or "" for all
  const char* source;  // file name
  int line;
  int from;
  int to;
  const char* reason;
};
const KnownDifference kKnownDifferences[] = {
    // A grammar sees one line at a time: it cannot tell a block name that no block defines.
    {"", "defects.wd", 32, 22, 36, "ELITE and CONDENSED name no TYPEFACE block"},
    {"", "lines.wd", 9, 18, 28, "SANS and SERIF name no TYPEFACE block"},
    {"", "lines.wd", 24, 11, 13, "A and BC name no TYPEFACE block"},
    // Not in the fixtures, and shown as ordinary lines by every grammar: a last line without a
    // line end, which the compiler never reads, and in Vim a lone CR in a file of LF or CR LF
    // line ends, which Vim keeps inside the line where the compiler ends one.
};

bool Known(const std::string& engine, const std::string& source, int line, int col) {
  for (const KnownDifference& k : kKnownDifferences) {
    if (*k.engine != 0 && engine != k.engine) continue;
    if (source == k.source && line == k.line && col >= k.from && col <= k.to) return true;
  }
  return false;
}

struct Case {
  std::string engine;
  fs::path source;
};

std::vector<Case> Cases() {
  std::vector<fs::path> sources;
  for (const char* dir : {"tests/editors/fixtures", "examples"}) {
    for (const auto& entry : fs::directory_iterator(kRoot / dir)) {
      std::string ext = entry.path().extension().string();
      if (ext == ".wd" || ext == ".WD") sources.push_back(entry.path());
    }
  }
  std::sort(sources.begin(), sources.end());
  std::vector<Case> cases;
  for (const char* engine : {"vim", "neovim", "textmate"}) {
    for (const fs::path& source : sources) cases.push_back({engine, source});
  }
  return cases;
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.engine << " " << c.source.filename().string();
}

class GrammarPaint : public testing::TestWithParam<Case> {};

TEST_P(GrammarPaint, IsTheServers) {
  const Case& c = GetParam();
  const std::string name = c.source.filename().string();
  const fs::path file = kPaints / c.engine / (name + ".json");
  ASSERT_TRUE(fs::exists(file)) << file << " is missing: the " << c.engine
                                << " test writes it, run it first";
  json grammar = json::parse(ReadFile(file), nullptr, false);
  ASSERT_FALSE(grammar.is_discarded()) << file;
  ASSERT_TRUE(grammar.is_array()) << file;
  Painting server = ServerPainting(ReadFile(c.source));
  // An editor shows no line after a last line end.
  size_t lines = server.kinds.size();
  if (lines > 0 && server.kinds.back().empty()) --lines;
  ASSERT_GE(grammar.size(), lines) << name << ": " << c.engine << " painted fewer lines";

  std::ostringstream report;
  int differences = 0;
  for (size_t l = 0; l < lines; ++l) {
    const std::vector<std::string>& want = server.kinds[l];
    const json& got = grammar[l];
    ASSERT_TRUE(got.is_array()) << file << " line " << l + 1;
    size_t width = std::max(want.size(), got.size());
    for (size_t col = 0; col < width;) {
      auto expected = [&](size_t i) { return i < want.size() ? want[i] : std::string("none"); };
      auto actual = [&](size_t i) {
        return i < got.size() ? ServerKindOfGrammarKind(got[i].get<std::string>()) : "none";
      };
      auto differs = [&](size_t i) {
        std::string e = expected(i), a = actual(i);
        if (e == a) return false;
        // A blank that one side leaves plain looks the same either way.
        bool blank = i < server.text[l].size() &&
                     wdc::isBlank(static_cast<unsigned char>(server.text[l][i]));
        if (blank && (e == "plain" || a == "plain")) return false;
        return !Known(c.engine, name, static_cast<int>(l + 1), static_cast<int>(i + 1));
      };
      if (!differs(col)) {
        ++col;
        continue;
      }
      size_t end = col + 1;
      while (end < width && differs(end) && expected(end) == expected(col) &&
             actual(end) == actual(col)) {
        ++end;
      }
      ++differences;
      report << name << ":" << l + 1 << ":" << col + 1 << "-" << end << ": server " << expected(col)
             << ", " << c.engine << " " << actual(col) << "   | " << server.text[l].substr(0, 100)
             << "\n";
      col = end;
    }
  }
  EXPECT_EQ(differences, 0) << report.str();
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.engine + "_" + info.param.source.stem().string();
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Sources, GrammarPaint, testing::ValuesIn(Cases()), CaseName);

}  // namespace
