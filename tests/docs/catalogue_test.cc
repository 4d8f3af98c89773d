// Runs every example of the error catalogue and holds the catalogue to the message list.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "catalogue.h"
#include "driver/run.h"
#include "hosts/memory_platform.h"

namespace wdc::docs {
namespace {

// The build must define WDC_SOURCE_DIR as a string; the document and the message header are both
// found below it.
const std::string kSourceDir = WDC_SOURCE_DIR;

// Parsed on the first call and kept until the program ends, so all tests share one result and
// references into it stay valid.
const Catalogue& TheCatalogue() {
  static const Catalogue cat = ParseCatalogue(ReadFile(kSourceDir + "/docs/language.md"));
  return cat;
}

std::vector<Example> AllExamples() { return TheCatalogue().examples; }

// Applies the platform settings of an example; false for a setting the test does not know.
bool Configure(MemoryPlatform& p, const std::map<std::string, std::string>& settings,
               std::string* unknown) {
  for (const auto& [key, value] : settings) {
    // These two describe the expected outcome, not the platform; the example test reads them
    // itself.
    if (key == "status" || key == "nolineend") continue;
    if (key == "failCreate") {
      p.failCreate = true;
    } else if (key == "allocationsBeforeFailure") {
      p.allocationsBeforeFailure = std::stoll(value);
    } else if (key == "failWriteAfterBytes") {
      p.failWriteAfterBytes = std::stoll(value);
    } else if (key == "failReadOnOpenNumber") {
      p.failReadOnOpenNumber = std::stoi(value);
    } else if (key == "failReadAfterBytes") {
      p.failReadAfterBytes = std::stoll(value);
    } else {
      *unknown = key;
      // Stops at the first unknown key, with the settings before it in key order already applied.
      return false;
    }
  }
  return true;
}

// Each problem becomes a failure of its own, so one run lists them all. The check for examples
// catches a catalogue that yielded none, which would leave the parameterised test nothing to run.
TEST(Catalogue, IsWellFormed) {
  const Catalogue& cat = TheCatalogue();
  for (const std::string& problem : cat.problems) ADD_FAILURE() << problem;
  EXPECT_FALSE(cat.examples.empty());
}

}  // namespace

// Names an example in failure messages by its place in the document.
void PrintTo(const Example& e, std::ostream* os) {
  *os << "docs/language.md:" << e.line << " (" << e.heading << ")";
}

namespace {

class CatalogueExample : public ::testing::TestWithParam<Example> {};

// Each example runs on a fresh in-memory platform and is compared by console text, exit status and
// the output file left behind.
TEST_P(CatalogueExample, PrintsWhatTheDocumentShows) {
  const Example& e = GetParam();
  SCOPED_TRACE("docs/language.md:" + std::to_string(e.line) + " (" + e.heading + ")");
  MemoryPlatform p;
  std::string unknown;
  // Ends the test before the compiler runs, since a misspelt setting would otherwise leave the
  // example running under conditions it did not ask for.
  ASSERT_TRUE(Configure(p, e.settings, &unknown)) << "unknown setting " << unknown;
  // Without a source block the file is not created at all, which differs from an empty source.
  if (e.hasSource) p.files["TEST.WD"] = MemoryPlatform::Bytes(e.source.begin(), e.source.end());

  int status = RunCompiler(p, e.commandTail.data(), e.commandTail.size());

  std::string expected;
  for (size_t i = 0; i < e.expected.size(); ++i) {
    expected += e.expected[i];
    // With nolineend only the last line loses its line end: "a" and "b" give "a\r\nb".
    if (i + 1 < e.expected.size() || e.settings.count("nolineend") == 0) expected += "\r\n";
  }
  EXPECT_EQ(p.console, expected);
  int expectedStatus = e.settings.count("status") ? std::stoi(e.settings.at("status")) : 0;
  EXPECT_EQ(status, expectedStatus);

  // The example belongs to its entry: one of its lines is the entry's message.
  if (e.isMessage) {
    bool shown = false;
    for (const std::string& line : e.expected) shown |= LineMatchesMessage(line, e.heading);
    EXPECT_TRUE(shown) << "no line gives \"" << e.heading << "\"";
  }

  bool reportsError = false;
  for (const std::string& line : e.expected) reportsError |= line.rfind("Error ", 0) == 0;
  // The status is tested as well because a failing run may print no line that starts with "Error
  // ".
  if (reportsError || expectedStatus != 0) {
    EXPECT_EQ(p.files.count("TEST.WDR"), 0u) << "a failed run left a compiled driver";
  }
}

std::string ExampleName(const ::testing::TestParamInfo<Example>& info) {
  std::string name;
  for (char c : info.param.heading) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name + "_line" + std::to_string(info.param.line);
}

INSTANTIATE_TEST_SUITE_P(Docs, CatalogueExample, ::testing::ValuesIn(AllExamples()), ExampleName);

// Every text of the message list, read from the header so that a new message cannot be
// left out of the catalogue.
std::map<std::string, std::string> MessageTexts() {
  std::string header = ReadFile(kSourceDir + "/src/base/messages.h");
  std::map<std::string, std::string> texts;
  // Texts of their own, and the errors, each with its identity and subject.
  static const std::regex kConstant(
      R"re((?:const char\* (k\w+) = |Message (k\w+)\{MessageId::\w+,\s*)"((?:[^"\\]|\\.)*)")re");
  // The iterator and its matches point into header and kConstant, so both must outlive the loop.
  for (auto it = std::sregex_iterator(header.begin(), header.end(), kConstant);
       it != std::sregex_iterator(); ++it) {
    // Only one of the first two groups matches, depending on which form of declaration was found;
    // the third is the text with its escapes as written in the header.
    texts[(*it)[1].matched ? (*it)[1].str() : (*it)[2].str()] = (*it)[3].str();
  }
  return texts;
}

TEST(Catalogue, HasAnEntryForEveryMessage) {
  std::map<std::string, std::string> texts = MessageTexts();
  // Guards against a pattern that no longer fits the header: with an empty map the loop below
  // would pass without checking anything.
  ASSERT_GT(texts.size(), 30u) << "the message list was not read";
  const std::set<std::string> headings(TheCatalogue().headings.begin(),
                                       TheCatalogue().headings.end());
  // Texts that are parts of lines rather than messages of their own.
  const std::set<std::string> parts = {"kVersion",      "kErrorLine", "kErrorPrefix",
                                       "kHelpTitle",    "kCopyright", "kHeapErrorCode",
                                       "kUnrecoverable"};
  for (const auto& [name, text] : texts) {
    if (parts.count(name)) continue;
    EXPECT_TRUE(headings.count(text)) << name << " \"" << text << "\" has no catalogue entry";
  }
  // These two are skipped above as parts; joined, they form one message, which needs its own
  // entry.
  EXPECT_TRUE(headings.count(texts["kUnrecoverable"] + texts["kHeapErrorCode"]));
}

// Takes the help lines from the header's initialiser list and looks for each among the console
// lines of all examples together, so neither their order nor a single example showing them all is
// checked.
TEST(Catalogue, ShowsTheHelpText) {
  std::map<std::string, std::string> texts = MessageTexts();
  std::string header = ReadFile(kSourceDir + "/src/base/messages.h");
  std::vector<std::string> help;
  std::smatch body;
  // The list is taken up to the first closing brace, so a help line containing one would cut it
  // short.
  ASSERT_TRUE(std::regex_search(header, body, std::regex(R"(kHelpBody\[\] = \{([^}]*)\})")));
  std::string list = body[1].str();
  static const std::regex kItem(R"re("((?:[^"\\]|\\.)*)")re");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), kItem);
       it != std::sregex_iterator(); ++it) {
    help.push_back((*it)[1].str());
  }
  ASSERT_FALSE(help.empty());
  std::set<std::string> shown;
  for (const Example& e : TheCatalogue().examples)
    shown.insert(e.expected.begin(), e.expected.end());
  EXPECT_TRUE(shown.count(texts["kCopyright"]));
  for (const std::string& line : help) EXPECT_TRUE(shown.count(line)) << line;
}

}  // namespace
}  // namespace wdc::docs
