// The source collections of the property tests, and the compiler run in memory.
#include "test_sources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "wdr/source_generator.h"
#ifdef WDC_HAVE_E2E_CASES
#include "e2e/compile_case.h"
#endif

namespace wdc::test {

// The directory is walked in whatever order the file system gives, so the list is sorted by name
// before it is returned; MutatedSources picks its bases by index and needs that order to stay put.
std::vector<NamedSource> ExampleSources() {
  namespace fs = std::filesystem;
  std::vector<NamedSource> out;
  for (const auto& entry : fs::directory_iterator(WDC_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".wd") continue;
    // Binary mode keeps CR LF, lone CR and 0x1A bytes as they are on disk.
    std::ifstream in(entry.path(), std::ios::binary);
    out.push_back(
        {entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {})});
  }
  std::sort(out.begin(), out.end(),
            [](const NamedSource& a, const NamedSource& b) { return a.name < b.name; });
  return out;
}

// Without WDC_HAVE_E2E_CASES the list is empty whatever `clean` says, and MutatedSources then
// deals its edits over fewer bases.
std::vector<NamedSource> EndToEndSources(bool clean) {
  std::vector<NamedSource> out;
#ifdef WDC_HAVE_E2E_CASES
  for (const CompileCase& c : AllCompileCases()) {
    if (clean && !c.console.empty()) continue;
    out.push_back({c.name, c.source});
  }
#endif
  return out;
}

std::vector<NamedSource> GeneratedSources(uint32_t first, uint32_t count) {
  std::vector<NamedSource> out;
  for (uint32_t seed = first; seed < first + count; ++seed) {
    out.push_back({"generated_" + std::to_string(seed), GenerateSource(seed)});
  }
  return out;
}

namespace {

// Edits that reach the traps and the errors: cut, doubled and dropped lines, stray bytes,
// dropped closing lines, and line ends of other kinds.
std::string Mutate(std::string s, std::mt19937& rng) {
  // A draw from 0 to n - 1; n of 0 gives 0, since n - 1 would wrap to the largest size_t.
  auto below = [&](size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng);
  };
  static const char* const kInserts[] = {" ",
                                         "\t",
                                         "!",
                                         "\"",
                                         "<",
                                         ">",
                                         ":",
                                         ",",
                                         "\\",
                                         "\r\n",
                                         "\n",
                                         "\r",
                                         "\x1A",
                                         "x",
                                         "0",
                                         "9",
                                         "END_FONT",
                                         "FONT",
                                         "<0x1B>",
                                         "300",
                                         "\xFF",
                                         "a",
                                         "END_TYPEFACE\r\n",
                                         "  ! note"};
  int edits = 1 + static_cast<int>(below(3));
  for (int e = 0; e < edits; ++e) {
    // Drawn anew for each edit because the length changes; the position may equal the size, so
    // text can also be added at the very end.
    size_t at = below(s.size() + 1);
    switch (below(6)) {
      case 0:
        s.insert(at, kInserts[below(std::size(kInserts))]);
        break;
      case 1:
        // Removes one to four bytes. A position at the end steps back by one so that something is
        // removed, and the check for empty keeps that step from wrapping.
        if (!s.empty()) s.erase(at == s.size() ? at - 1 : at, 1 + below(4));
        break;
      case 2: {  // drop or double a whole line
        // In "AB\nCD\nEF" with position 4, the newline before is at 2 and the next at 5, so begin
        // is 3, end is 6 and the line is "CD\n". A last line without a newline is doubled onto
        // itself, as "EFEF".
        size_t begin = s.rfind('\n', at == 0 ? 0 : at - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
        size_t end = s.find('\n', at);
        end = end == std::string::npos ? s.size() : end + 1;
        std::string line = s.substr(begin, end - begin);
        if (below(2) == 0) {
          s.erase(begin, end - begin);
        } else {
          s.insert(begin, line);
        }
        break;
      }
      case 3:
        if (at < s.size()) s[at] = static_cast<char>(below(256));
        break;
      case 4:
        s.resize(at);
        break;
      default: {  // a long run of pairs or blanks
        // Between 150 and 349 characters, so some runs pass the reader's 256-character line limit
        // by themselves.
        s.insert(at, std::string(150 + below(200), below(2) ? ' ' : '7'));
        break;
      }
    }
  }
  return s;
}

}  // namespace

// Bases are taken in turn and the generated ones keep the list from being empty, so the modulus is
// never 0. One generator with a fixed seed serves all sources: each result depends on the draws
// before it, and a smaller count gives the beginning of a larger one.
std::vector<NamedSource> MutatedSources(uint32_t count) {
  std::vector<NamedSource> bases = ExampleSources();
  for (NamedSource& s : EndToEndSources(false)) bases.push_back(std::move(s));
  for (NamedSource& s : GeneratedSources(1, 50)) bases.push_back(std::move(s));
  std::mt19937 rng(20261223);
  std::vector<NamedSource> out;
  for (uint32_t i = 0; i < count; ++i) {
    const NamedSource& base = bases[i % bases.size()];
    out.push_back({base.name + "_mutated_" + std::to_string(i), Mutate(base.bytes, rng)});
  }
  return out;
}

// Splits at CR LF and passes over lines without the prefix. "Error PRN.WD 12: text" has its colon
// at 15 after a prefix of 13, which gives 12 and "text".
std::vector<std::pair<uint32_t, std::string>> WdcErrors(const std::string& console) {
  std::vector<std::pair<uint32_t, std::string>> out;
  const std::string prefix = "Error PRN.WD ";
  size_t at = 0;
  while (at < console.size()) {
    size_t end = console.find("\r\n", at);
    if (end == std::string::npos) end = console.size();
    std::string line = console.substr(at, end - at);
    at = end + 2;
    if (line.rfind(prefix, 0) != 0) continue;
    size_t colon = line.find(": ", prefix.size());
    out.emplace_back(std::stoul(line.substr(prefix.size(), colon - prefix.size())),
                     line.substr(colon + 2));
  }
  return out;
}

}  // namespace wdc::test
