// Checks the TextMate grammar: valid JSON, compilable patterns, resolvable includes, and
// highlighting of the keywords that the example drivers use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kRoot = WDC_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const json& Grammar() {
  static const json grammar =
      json::parse(ReadFile(kRoot / "editors/textmate/wd.tmLanguage.json"), nullptr, false);
  return grammar;
}

// The grammar's patterns use only what ECMAScript and the editors' engines share; a
// leading "(?i)" is the one extension, and stands for a case-insensitive pattern.
std::regex Compile(std::string pattern) {
  auto flags = std::regex::ECMAScript;
  if (pattern.rfind("(?i)", 0) == 0) {
    pattern.erase(0, 4);
    flags |= std::regex::icase;
  }
  return std::regex(pattern, flags);
}

void CollectPatterns(const json& node, const std::string& where,
                     std::vector<std::pair<std::string, std::string>>* out) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if ((key == "match" || key == "begin" || key == "end") && value.is_string()) {
        out->emplace_back(where + "." + key, value.get<std::string>());
      } else {
        CollectPatterns(value, where + "." + key, out);
      }
    }
  } else if (node.is_array()) {
    for (size_t i = 0; i < node.size(); ++i) {
      CollectPatterns(node[i], where + "[" + std::to_string(i) + "]", out);
    }
  }
}

void CollectIncludes(const json& node, std::vector<std::string>* out) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "include" && value.is_string()) out->push_back(value.get<std::string>());
      CollectIncludes(value, out);
    }
  } else if (node.is_array()) {
    for (const json& item : node) CollectIncludes(item, out);
  }
}

std::regex Rule(const std::string& name) {
  return Compile(Grammar()["repository"][name]["match"].get<std::string>());
}

TEST(TextMateGrammar, IsAGrammarForWdSources) {
  const json& g = Grammar();
  ASSERT_FALSE(g.is_discarded()) << "not valid JSON";
  EXPECT_EQ(g.value("scopeName", ""), "source.wd");
  ASSERT_TRUE(g.contains("fileTypes"));
  EXPECT_NE(std::find(g["fileTypes"].begin(), g["fileTypes"].end(), "wd"), g["fileTypes"].end());
  ASSERT_TRUE(g["patterns"].is_array());
  EXPECT_FALSE(g["patterns"].empty());
  ASSERT_TRUE(g["repository"].is_object());
}

TEST(TextMateGrammar, EveryPatternCompiles) {
  ASSERT_FALSE(Grammar().is_discarded());
  std::vector<std::pair<std::string, std::string>> patterns;
  CollectPatterns(Grammar(), "", &patterns);
  ASSERT_FALSE(patterns.empty());
  for (const auto& [where, pattern] : patterns) {
    try {
      std::regex re = Compile(pattern);
      // A pattern that matches the empty text would stall an editor's tokenizer.
      EXPECT_FALSE(std::regex_match(std::string(), re) && where.find(".end") == std::string::npos)
          << where << " matches the empty text";
    } catch (const std::regex_error& e) {
      ADD_FAILURE() << where << ": " << pattern << ": " << e.what();
    }
  }
}

TEST(TextMateGrammar, EveryIncludeResolves) {
  ASSERT_FALSE(Grammar().is_discarded());
  std::vector<std::string> includes;
  CollectIncludes(Grammar(), &includes);
  for (const std::string& include : includes) {
    if (include == "$self" || include == "$base") continue;
    ASSERT_EQ(include.rfind('#', 0), 0u) << include;
    EXPECT_TRUE(Grammar()["repository"].contains(include.substr(1))) << include;
  }
}

struct Case {
  const char* rule;
  const char* line;
  bool matches;
};

TEST(TextMateGrammar, TellsKeywordsFromOtherWords) {
  ASSERT_FALSE(Grammar().is_discarded());
  const Case cases[] = {
      {"block", "COMMANDS", true},
      {"block", "  end_typeface", true},
      {"block", "END_FONTS", false},
      {"statement", "    BOLD_ON <27>E", true},
      {"statement", "    MOVE_RIGHT_SUFFIX X", true},
      {"statement", "    BOLDON <27>E", false},
      {"statement", "    WIDTH_BOLD_ITALIC SANS", true},
      {"named-block", "WIDTHS SANS", true},
      {"named-block", "MODEL", false},
      {"comment", "! a comment", true},
      {"escape", "<27>", true},
      {"escape", "<x>", false},
  };
  for (const Case& c : cases) {
    std::regex re = Rule(c.rule);
    EXPECT_EQ(std::regex_search(c.line, re), c.matches) << c.rule << ": " << c.line;
  }
}

// Every keyword that starts a line of an example driver is highlighted as one.
TEST(TextMateGrammar, KnowsTheKeywordsOfTheExamples) {
  ASSERT_FALSE(Grammar().is_discarded());
  std::regex block = Rule("block");
  std::regex statement = Rule("statement");
  std::regex typeClass = Rule("type-line");
  std::regex firstWord(R"(^\s*([A-Za-z_]\w*)(?:\s+(\S+))?)");
  int keywords = 0;
  for (const auto& entry : fs::directory_iterator(kRoot / "examples")) {
    if (entry.path().extension() != ".wd") continue;
    std::istringstream in(ReadFile(entry.path()));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::smatch m;
      if (!std::regex_search(line, m, firstWord)) continue;
      ++keywords;
      EXPECT_TRUE(std::regex_search(line, block) || std::regex_search(line, statement))
          << entry.path().filename() << ": " << line;
      if (m[1] == "TYPE") {
        std::string cls = m[2];
        EXPECT_TRUE(std::regex_match(cls, typeClass)) << cls;
      }
    }
  }
  EXPECT_GT(keywords, 100);
}

}  // namespace
