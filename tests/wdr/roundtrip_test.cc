// Compiled, decompiled and compiled again, a driver keeps every byte: for generated sources,
// the examples and the end-to-end cases of the compiler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "compile_in_memory.h"
#include "reader/decompile.h"
#include "reader/driver_image.h"
#include "source_generator.h"
#ifdef WDR_HAVE_E2E_CASES
#include "e2e/compile_case.h"
#endif

namespace wdc::test {
namespace {

// Decompiles `driver` and compiles the result; returns a description of what went wrong.
std::string RoundTripWith(const std::vector<uint8_t>& driver, reader::DecompileOptions options) {
  // An empty string is the sign of success, which RoundTrip and the tests compare against; each
  // early return carries the text that a failed test prints.
  reader::DecompileResult d = reader::Decompile(reader::ReadDriver(driver), "PRN.WDR", options);
  if (!d.ok) {
    std::string why = "decompile refused:";
    for (const std::string& r : d.reasons) why += "\n  " + r;
    return why;
  }
  Compiled again = CompileSource(d.source);
  if (!again.driver) return "the decompiled source does not compile:\n" + again.console + d.source;
  if (*again.driver != driver) {
    return "the decompiled source compiles to other bytes:\n" + again.console + d.source;
  }
  if (!again.console.empty()) return "the decompiled source draws messages:\n" + again.console;
  std::istringstream lines(d.source);
  for (std::string line; std::getline(lines, line);) {
    // getline removes the newline but leaves a carriage return, so a line of 256 characters that
    // ends in both measures 257 here and passes.
    if (line.size() > 257) return "a decompiled line is longer than 256 characters:\n" + line;
  }
  return "";
}

// Both spellings of control bytes must give the same driver back.
std::string RoundTrip(const std::vector<uint8_t>& driver) {
  // The escaped spelling is tried only after the literal one succeeds; the prefix on its failure
  // tells the two apart in the test output.
  std::string literal = RoundTripWith(driver, {.controls = reader::ControlBytes::kLiteral});
  if (!literal.empty()) return literal;
  std::string escaped = RoundTripWith(driver, {.controls = reader::ControlBytes::kEscaped});
  return escaped.empty() ? "" : "with escapes: " + escaped;
}

// Lines that use all 256 characters and a typeface list that fills its line: the
// decompiler must find spellings and names at least as short.
std::string TightSource(uint32_t seed) {
  std::mt19937 rng(seed);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto escape = [&](int b) {
    if (b == 255) return std::string("<>");
    // From 247 to 254 the negative form saves a character: 250 gives <-6>, four characters against
    // five for <250>. At 246 it would be <-10>, no shorter than <246>.
    if (b >= 247) return "<-" + std::to_string(256 - b) + ">";
    return "<" + std::to_string(b) + ">";
  };
  auto fill = [&](std::string line, bool quoted, bool translation) {
    if (quoted) line += '"';
    // Units are added whole, at most five characters each, until the next one would pass 256; the
    // line thus stops somewhere between 252 and 256 characters.
    for (;;) {
      int b = below(256);
      std::string unit;
      bool special = b == 0 || b == 0x0A || b == 0x0D || b == 0x1A || b == '<';
      // In a translation string a quote becomes an escape and a backslash stands as it is; in
      // other quoted arguments both take a backslash in front.
      if (quoted && translation) {
        unit = special || b == '"' ? escape(b) : std::string(1, static_cast<char>(b));
      } else if (quoted) {
        unit = special ? escape(b) : std::string(1, static_cast<char>(b));
        if (b == '"' || b == '\\') unit = "\\" + unit;
      } else {
        bool plain = (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == '#';
        unit = plain ? std::string(1, static_cast<char>(b)) : escape(b);
      }
      if (line.size() + unit.size() > 256) break;
      line += unit;
    }
    // A line already at 256 characters gets no closing quote, so the sources also cover strings
    // that are ended by the end of the line.
    if (quoted && line.size() < 256) line += '"';
    return line + "\r\n";
  };
  std::string s = "COMMANDS\r\n";
  s += fill("MOVE_RIGHT_PREFIX ", below(2) == 0, false);
  s += fill("RESET ", below(2) == 0, false);
  s += "END_COMMANDS\r\nTRANSLATES X\r\n";
  s += fill("7:", true, true);
  s += "END_TRANSLATES\r\n";
  // X is left out because the TRANSLATES block above already uses that name. With 40 characters
  // here and at most 39 typefaces, the first of them unnamed, the index stays in range.
  const std::string kNames = "ABCDEFGHIJKLMNOPQRSTUVWYZ#$%&*+-./:;=?@_";
  int typefaces = 10 + below(30);
  std::vector<std::string> names{""};
  for (int i = 0; i < typefaces; ++i) {
    std::string name = i == 0 ? "" : std::string(1, kNames[static_cast<size_t>(i - 1)]);
    if (i > 0) names.push_back(name);
    s += "TYPEFACE \"" + name + "\"\r\nNAME F" + std::to_string(i) + "\r\nTYPE PICA\r\n";
    s += "FONT\r\nWIDTH 10\r\nHEIGHT 100\r\nCOMMAND C" + std::to_string(i) + "\r\nEND_FONT\r\n";
    s += "END_TYPEFACE\r\n";
  }
  std::string list = names[static_cast<size_t>(below(static_cast<int>(names.size())))];
  for (;;) {
    std::string next =
        below(3) == 0 ? "" : names[static_cast<size_t>(below(static_cast<int>(names.size())))];
    // The 9 is the length of "TYPEFACE " and the 1 is the comma. An empty name costs one character
    // and a named one two, so the finished line holds 255 or 256.
    if (9 + list.size() + 1 + next.size() > 256) break;
    list += "," + next;
  }
  s += "MODEL\r\nNAME M\r\nMIN_X 1\r\nMIN_Y 1\r\nTYPEFACE " + list + "\r\nEND_MODEL\r\n";
  return s;
}

TEST(RoundTrip, LinesThatFillTheLineReader) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    std::string source = TightSource(seed);
    Compiled first = CompileSource(source);
    // ASSERT ends the test at the first bad seed, and it also guards the dereference of
    // first.driver below.
    ASSERT_TRUE(first.driver.has_value() && first.console.empty()) << "seed " << seed << ":\n"
                                                                   << first.console << source;
    ASSERT_EQ(RoundTrip(*first.driver), "") << "seed " << seed << "\n" << source;
  }
}

TEST(RoundTrip, GeneratedSources) {
  int compiled = 0;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    std::string source = GenerateSource(seed);
    Compiled first = CompileSource(source);
    ASSERT_TRUE(first.driver.has_value() && first.console.empty())
        << "seed " << seed << ": the generated source does not compile:\n"
        << first.console << source;
    ++compiled;
    std::string failure = RoundTrip(*first.driver);
    ASSERT_EQ(failure, "") << "seed " << seed << "\n--- generated source:\n" << source;
  }
  EXPECT_EQ(compiled, 3000);
}

TEST(RoundTrip, Examples) {
  namespace fs = std::filesystem;
  int examples = 0;
  for (const auto& entry : fs::directory_iterator(WDC_EXAMPLES_DIR)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".wd" && ext != ".WD") continue;
    // Binary mode keeps carriage returns and control bytes as they are in the file.
    std::ifstream in(entry.path(), std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Compiled first = CompileSource(source);
    if (!first.driver || !first.console.empty()) continue;  // only sources without errors
    ++examples;
    EXPECT_EQ(RoundTrip(*first.driver), "") << entry.path();
  }
  // Skipped files make an empty run possible, so at least one example must have compiled.
  EXPECT_GT(examples, 0) << "no example compiled in " << WDC_EXAMPLES_DIR;
}

#ifdef WDR_HAVE_E2E_CASES
TEST(RoundTrip, EndToEndCases) {
  int drivers = 0;
  for (const CompileCase& c : AllCompileCases()) {
    if (!c.driver) continue;
    ++drivers;
    EXPECT_EQ(RoundTrip(*c.driver), "") << c.name;
  }
  EXPECT_GT(drivers, 0);
}
#endif

}  // namespace
}  // namespace wdc::test
