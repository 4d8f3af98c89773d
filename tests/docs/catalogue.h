// Reads the error catalogue of docs/language.md into runnable examples.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace wdc::docs {

// One source-and-console pair of a catalogue entry.
struct Example {
  std::string heading;                // the message of the entry, as its heading gives it
  bool isMessage = false;             // the heading is a message text (written as code)
  int line = 0;                       // line of the console block in the document
  std::string source;                 // the expanded source, or empty when the example has none
  bool hasSource = false;             // whether a source block preceded the console block
  std::string commandTail;            // the words after the prompt
  std::vector<std::string> expected;  // console lines, without their line ends
  std::map<std::string, std::string> settings;  // from a <!-- test: ... --> comment
};

struct Catalogue {
  std::vector<std::string> headings;  // every entry heading, in document order
  std::vector<Example> examples;
  std::vector<std::string> problems;  // malformed parts of the document
};

// Parses a catalogue section of the given Markdown text, by default "## 6. Error catalogue",
// whose console blocks start with `prompt`.
Catalogue ParseCatalogue(const std::string& markdown,
                         const std::string& section = "## 6. Error catalogue",
                         const std::string& prompt = "$ wdc");

// Expands "! repeat N times:" ... "! end repeat" and the {n} counters of a source.
std::string ExpandRepeats(const std::vector<std::string>& lines,
                          std::vector<std::string>* problems);

// Whether a console line is what the message format gives: %s stands for any text, %d for
// a decimal number; an error line may carry its "Error <name> <line>: " prefix.
bool LineMatchesMessage(const std::string& line, const std::string& message);

std::string ReadFile(const std::string& path);

}  // namespace wdc::docs
