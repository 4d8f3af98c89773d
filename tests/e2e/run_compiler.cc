// One run of the compiler on an in-memory platform, and comparisons that show the first difference.
#include "e2e/run_compiler.h"

#include <algorithm>
#include <cstdio>

#include "driver/run.h"

namespace wdc::test {
namespace {

std::string Hex(uint8_t byte) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", byte);
  return buffer;
}

// Shows up to eight bytes before the offset and seven after it, with the byte at the offset in
// brackets. For offset 10 in 12 bytes the window runs from 2 to 11. The callers pass only an
// offset below the size, so there is always a byte to bracket.
std::string Around(const Bytes& bytes, size_t at) {
  std::string out;
  size_t from = at < 8 ? 0 : at - 8;
  size_t to = std::min(bytes.size(), at + 8);
  for (size_t i = from; i < to; ++i)
    out += (i == at ? "[" : " ") + Hex(bytes[i]) + (i == at ? "]" : "");
  return out;
}

}  // namespace

// Appends to the outcome's lines without clearing them, so it expects a fresh outcome.
void SplitConsole(const std::string& console, RunOutcome& outcome) {
  size_t start = 0;
  for (;;) {
    size_t end = console.find("\r\n", start);
    if (end == std::string::npos) break;
    std::string line = console.substr(start, end - start);
    // The cut is at the first CR LF, so a CR or LF still in the line stands alone: "a\nb\r\n"
    // gives the one line "a\nb". Only the first such line is kept.
    if (!outcome.brokenLine && line.find_first_of("\r\n") != std::string::npos) {
      outcome.brokenLine = line;
    }
    outcome.lines.push_back(line);
    start = end + 2;
  }
  // Empty when the console is empty or ends in CR LF, because start then equals its size. "A\r\nB"
  // leaves "B" here.
  outcome.unterminated = console.substr(start);
}

RunOutcome RunOn(MemoryPlatform& platform, std::string_view commandTail,
                 const std::string& outputName) {
  RunOutcome outcome;
  // A string_view need not end in a NUL; the copy gives c_str() one.
  std::string tail(commandTail);
  outcome.status = RunCompiler(platform, tail.c_str(), tail.size());
  SplitConsole(platform.console, outcome);
  auto it = platform.files.find(outputName);
  // Without such a file the optional stays unset, which tells a missing driver from an empty one.
  if (it != platform.files.end()) outcome.driver = it->second;
  return outcome;
}

testing::AssertionResult SameBytes(const Bytes& expected, const Bytes& actual) {
  size_t common = std::min(expected.size(), actual.size());
  size_t at = 0;
  while (at < common && expected[at] == actual[at]) ++at;
  // The loop also stops at the common size when one side is a prefix of the other, so the sizes
  // must match too.
  if (at == common && expected.size() == actual.size()) return testing::AssertionSuccess();
  auto failure = testing::AssertionFailure();
  failure << "sizes: expected " << expected.size() << ", actual " << actual.size()
          << "; first difference at offset " << at << "\n";
  failure << "  expected:" << (at < expected.size() ? Around(expected, at) : " (ends)") << "\n";
  failure << "  actual:  " << (at < actual.size() ? Around(actual, at) : " (ends)");
  return failure;
}

testing::AssertionResult SameLines(const std::vector<std::string>& expected,
                                   const std::vector<std::string>& actual) {
  size_t common = std::min(expected.size(), actual.size());
  size_t at = 0;
  while (at < common && expected[at] == actual[at]) ++at;
  if (at == common && expected.size() == actual.size()) return testing::AssertionSuccess();
  auto failure = testing::AssertionFailure();
  // The index counts from 0, the reported line from 1.
  failure << "console lines: expected " << expected.size() << ", actual " << actual.size()
          << "; first difference at line " << at + 1 << "\n";
  failure << "  expected: " << (at < expected.size() ? "\"" + expected[at] + "\"" : "(none)")
          << "\n";
  failure << "  actual:   " << (at < actual.size() ? "\"" + actual[at] + "\"" : "(none)");
  return failure;
}

}  // namespace wdc::test
