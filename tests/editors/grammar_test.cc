// Checks that the TextMate grammar is a well-formed grammar for driver sources: valid JSON,
// the scope and file types editors look for, and includes that resolve. How it highlights is
// checked by textmate_test.js, with the editors' own regular-expression engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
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

}  // namespace
