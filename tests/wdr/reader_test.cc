// Reading compiled drivers: kinds found by reference and by structure, and every kind of
// damage reported as a problem of its record instead of a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "compile_in_memory.h"
#include "output/record_format.h"
#include "reader/decompile.h"
#include "reader/diff.h"
#include "reader/diff_match.h"
#include "reader/driver_image.h"
#include "reader/html_page.h"
#include "reader/json_listing.h"
#include "reader/listing.h"
#include "reader/text.h"
#include "source_generator.h"

namespace wdc::test {
namespace {

using reader::Driver;
using reader::Kind;
using reader::ReadDriver;

// Records: 2 commands, 3 widths W, 4 translates X, 5 typeface A, 6 model, 7 typeface B
// (no model lists it), 8 widths V and 9 translates Y (nothing refers to them).
const char kSource[] =
    "COMMANDS\r\n RESET <27>E\r\nEND_COMMANDS\r\n"
    "WIDTHS W\r\n 32:10 9:10 15:10 65:12\r\nEND_WIDTHS\r\n"
    "TRANSLATES X\r\n 65:66 66:\"<27>b\"\r\nEND_TRANSLATES\r\n"
    "TYPEFACE A\r\n NAME Sans\r\n TYPE HELVETICA\r\n PROPORTIONAL\r\n TRANSLATE X\r\n"
    " FONT\r\n  HEIGHT 120\r\n  WIDTH W\r\n  COMMAND <27>(s1P\r\n END_FONT\r\nEND_TYPEFACE\r\n"
    "MODEL\r\n NAME LP1\r\n MIN_X 300\r\n MIN_Y 300\r\n TYPEFACE A\r\nEND_MODEL\r\n"
    "TYPEFACE B\r\n NAME Mono\r\n TYPE COURIER\r\n FONT\r\n  HEIGHT 120\r\n  WIDTH 12\r\n"
    "  COMMAND <27>(s0P\r\n END_FONT\r\nEND_TYPEFACE\r\n"
    "WIDTHS V\r\n 65:1\r\nEND_WIDTHS\r\n"
    "TRANSLATES Y\r\n 1:2\r\nEND_TRANSLATES\r\n";

// Compiles kSource to the bytes that the tests here read, damage and compare. gtest's ASSERT needs
// a void function, so a failed compile is reported by EXPECT and an empty vector returned.
std::vector<uint8_t> Sample() {
  Compiled c = CompileSource(kSource);
  EXPECT_TRUE(c.driver.has_value()) << c.console;
  return c.driver.value_or(std::vector<uint8_t>{});
}

// Where a record begins in the file. The first 16-bit word locates the offset table, which holds
// two bytes a record; records count from 1, so record 3 has its entry at table + 4. The bytes must
// be an intact driver that has this record.
uint16_t Offset(const std::vector<uint8_t>& bytes, int record) {
  uint16_t table = format::getU16(bytes.data());
  return format::getU16(&bytes[static_cast<size_t>(table + 2 * (record - 1))]);
}

TEST(ReadDriver, FindsEveryKindByReferenceOrStructure) {
  Driver d = ReadDriver(Sample());
  // gtest evaluates the streamed message only on failure, so problems[0] is not read from an empty
  // list.
  EXPECT_TRUE(d.problems.empty()) << d.problems[0].text;
  const Kind expected[] = {Kind::kHeader,     Kind::kCommands, Kind::kWidths,
                           Kind::kTranslates, Kind::kTypeface, Kind::kModel,
                           Kind::kTypeface,   Kind::kWidths,   Kind::kTranslates};
  ASSERT_EQ(d.records.size(), std::size(expected));
  for (size_t i = 0; i < d.records.size(); ++i) {
    EXPECT_EQ(d.records[i].kind, expected[i]) << "record " << i + 1;
  }
  // Record numbers count from 1 and this vector from 0, so records[2] is record 3, the table W.
  // Code 66 has no pair in W and reads as 0.
  EXPECT_EQ(d.records[2].widths.widths[65], 12);  // the delta coding undone
  EXPECT_EQ(d.records[2].widths.widths[66], 0);
  // The literal is split because b is a hex digit and would otherwise join the escape \x1b.
  EXPECT_EQ(d.records[3].translates.entries[1].output,
            "\x1b"
            "b");
  EXPECT_TRUE(d.records[4].typeface.fonts[0].tables);
  EXPECT_FALSE(d.records[6].typeface.fonts[0].tables);
}

// Sends the reader's 64 class names through the compiler, which must accept each and store the
// number it was looked up by. Without a COMMANDS block the typeface is record 2, right after the
// header, hence records[1].
TEST(ReadDriver, TypefaceClassNamesAreTheCompilersOwn) {
  for (int c = 0; c < 64; ++c) {
    std::string source =
        std::string("TYPEFACE A\r\nNAME N\r\nTYPE ") + reader::TypefaceClassName(c) +
        "\r\nFONT\r\nHEIGHT 1\r\nWIDTH 1\r\nCOMMAND C\r\nEND_FONT\r\nEND_TYPEFACE\r\n";
    Compiled compiled = CompileSource(source);
    ASSERT_TRUE(compiled.driver) << compiled.console;
    EXPECT_EQ(ReadDriver(*compiled.driver).records[1].typeface.typefaceClass, c);
  }
}

// One way to spoil a good driver and the complaint it must cause. The lambdas cannot capture, as
// apply is a plain function pointer; record 0 stands for the file as a whole, and text need only
// be part of the message.
struct Damage {
  const char* name;
  void (*apply)(std::vector<uint8_t>&);
  int record;  // where the problem is reported
  const char* text;
};

void Put(std::vector<uint8_t>& b, size_t at, uint16_t v) { format::putU16(&b[at], v); }

// Places are the start of a record plus the offset of a field. The header starts at byte 4, so 4 +
// 8 is its model count and 4 + 10 its first model entry. A typeface has its font entries from 28
// on, each with its command number at 16, so that of record 5 is at Offset(b, 5) + 44. Command 40
// is out of range because the sample has 24, numbered 0 to 23.
const Damage kDamages[] = {
    {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }, 0,
     "too short for the 4-byte prefix"},
    {"truncated", [](std::vector<uint8_t>& b) { b.pop_back(); }, 0, "but the file has"},
    {"table outside the file",
     [](std::vector<uint8_t>& b) { Put(b, 0, static_cast<uint16_t>(b.size() + 10)); }, 0,
     "lies outside the file"},
    {"wrong magic", [](std::vector<uint8_t>& b) { b[4 + 3] = '6'; }, 1, "magic"},
    {"offsets fall back", [](std::vector<uint8_t>& b) { Put(b, format::getU16(b.data()) + 4, 10); },
     2, "offsets do not rise"},
    {"model entry beyond the table", [](std::vector<uint8_t>& b) { Put(b, 4 + 10, 77); }, 1,
     "record 77, which does not exist"},
    {"model count too large", [](std::vector<uint8_t>& b) { Put(b, 4 + 8, 9); }, 1,
     "cannot hold its 9 model entries"},
    {"typeface not found in a model",
     [](std::vector<uint8_t>& b) { Put(b, Offset(b, 6) + 12, 0xFFFF); }, 6, "0xFFFF"},
    {"model lists a width table", [](std::vector<uint8_t>& b) { Put(b, Offset(b, 6) + 12, 3); }, 6,
     "where a typeface record belongs"},
    {"translate field names itself", [](std::vector<uint8_t>& b) { Put(b, Offset(b, 5) + 24, 5); },
     5, "where a translate table record belongs"},
    {"font command beyond the commands record",
     [](std::vector<uint8_t>& b) { Put(b, Offset(b, 5) + 28 + 16, 40); }, 5,
     "lies beyond the 24 commands"},
    {"size count off", [](std::vector<uint8_t>& b) { Put(b, Offset(b, 5) + 26, 5); }, 5,
     "size count 5"},
    {"commands record without its closing zeros",
     [](std::vector<uint8_t>& b) { b[Offset(b, 3) - 1] = 7; }, 2, "decodes as no kind"},
};

// One damage can upset several checks, so a case passes when at least one problem has both the
// right record and the text. The record may be the one before the changed entry: with 10 written
// as the offset of record 3, record 2, which starts at 40, is reported.
TEST(ReadDriver, ReportsDamageAtItsRecord) {
  for (const Damage& damage : kDamages) {
    std::vector<uint8_t> bytes = Sample();
    damage.apply(bytes);
    Driver d = ReadDriver(bytes);
    bool found = false;
    for (const reader::Problem& p : d.problems) {
      found = found || (p.record == damage.record && p.text.find(damage.text) != std::string::npos);
    }
    std::string all;
    for (const reader::Problem& p : d.problems)
      all += "\n  " + std::to_string(p.record) + ": " + p.text;
    EXPECT_TRUE(found) << damage.name << ": no problem \"" << damage.text << "\" at record "
                       << damage.record << "; problems:" << all;
  }
}

// The change lines in the order DiffDrivers gives them. It takes each driver both parsed and as
// raw bytes, and the two must belong together.
std::vector<std::string> DiffLines(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  std::vector<std::string> lines;
  for (const reader::Change& c : reader::DiffDrivers(ReadDriver(a), a, ReadDriver(b), b)) {
    lines.push_back(reader::FormatChange(c));
  }
  return lines;
}

// Everything wdr does with a file, on bytes that are anything but a compiled driver. What
// still decompiles must compile back to the damaged bytes themselves.
void ExerciseAll(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& original) {
  Driver d = ReadDriver(bytes);
  std::string text = reader::FormatListing(reader::ListDriver(d));
  std::string json = reader::JsonListing(d);
  // Even a file of no bytes must give some text in both forms.
  EXPECT_FALSE(text.empty());
  EXPECT_FALSE(json.empty());
  // The changes are not looked at; the call only has to return on damaged input.
  reader::DiffDrivers(d, bytes, ReadDriver(original), original);
  reader::DecompileResult result = reader::Decompile(d, "PRN.WDR");
  // Refusing is a valid answer to damaged bytes; only a source that was given has to hold up.
  if (!result.ok) return;
  Compiled again = CompileSource(result.source);
  // A failed ASSERT leaves only this function, so the loop of the calling test goes on with its
  // next input.
  ASSERT_TRUE(again.driver.has_value()) << again.console << result.source;
  if (*again.driver == bytes) return;
  std::string differences;
  for (const std::string& line : DiffLines(bytes, *again.driver)) differences += "\n  " + line;
  ADD_FAILURE() << "the decompiled source compiles to other bytes:" << differences;
}

TEST(ReadDriver, SurvivesEveryTruncation) {
  std::vector<uint8_t> original = Sample();
  // n stops one short of the full size, so every input is a real cut, from no bytes at all to one
  // byte missing.
  for (size_t n = 0; n < original.size(); ++n) {
    std::vector<uint8_t> cut(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(n));
    ExerciseAll(cut, original);
    EXPECT_FALSE(ReadDriver(cut).problems.empty()) << n << " bytes";
  }
}

TEST(ReadDriver, SurvivesDamagedBytes) {
  // The seed is fixed and the standard defines the sequence of mt19937, so a failing round can be
  // repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 1500; ++round) {
    // Generator seeds run from 1 to 300 and then repeat, so each source is damaged in five rounds
    // with fresh random numbers.
    Compiled c = CompileSource(GenerateSource(static_cast<uint32_t>(round % 300 + 1)));
    ASSERT_TRUE(c.driver);
    std::vector<uint8_t> bytes = *c.driver;
    // One to four writes. A write may store the value already there, so the result can equal the
    // original; that is why no problem is demanded here, unlike for a cut file.
    for (int n = 1 + static_cast<int>(rng() % 4); n > 0 && !bytes.empty(); --n) {
      size_t at = rng() % bytes.size();
      // Small values hit record numbers and counts; any value hits everything else.
      bytes[at] = static_cast<uint8_t>(rng() % 2 ? rng() % 8 : rng());
    }
    ExerciseAll(bytes, *c.driver);
  }
}

TEST(Listing, ShowsFieldsInTheSourcesTerms) {
  std::string text = reader::FormatListing(reader::ListDriver(ReadDriver(Sample())));
  // Some strings differ from kSource: Sans comes back as SANS and (s1P as (S1P, and the pairs of
  // W, written 32 9 15 65, come sorted by code.
  for (const char* expected :
       {"record 2 (offset 40, 39 bytes): commands", "RESET: \"<27>E\"",
        "font command 22: \"<27>(S1P\"", "9:10 15:10 32:10 65:12", "entry 2: 66 -> \"<27>b\"",
        "class: 8 HELVETICA", "flags: 0x0001 (PROPORTIONAL)", "WIDTH: record 3 (width table)",
        "WIDTH: 12", "model 1: \"LP1\" -> record 6 (model)",
        "typeface 1: record 5 (typeface \"SANS\")"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

TEST(Listing, JsonHoldsTheSameFields) {
  std::string json = reader::JsonListing(ReadDriver(Sample()));
  for (const char* expected : {"\"kind\": \"typeface\"", "\"className\": \"HELVETICA\"",
                               "\"text\": \"<27>E\"", "\"problems\": []"}) {
    EXPECT_NE(json.find(expected), std::string::npos) << expected;
  }
}

// The page declares UTF-8: a file name of any bytes is shown with its bytes replaced, as the
// JSON outputs replace them, and no control byte reaches the page.
TEST(HtmlPage, ShowsAnyFileNameAsUtf8) {
  // 0xff never occurs in UTF-8 and 0x1b is a control byte. Each turns into one U+FFFD, the bytes
  // EF BF BD below, and the angle brackets are escaped for HTML.
  std::string page = reader::HtmlPage(ReadDriver(Sample()), "bad\xff\x1b<i>.WDR");
  const std::string shown = "bad\xEF\xBF\xBD\xEF\xBF\xBD&lt;i&gt;.WDR";
  EXPECT_NE(page.find("<title>" + shown + "</title>"), std::string::npos) << page.substr(0, 300);
  EXPECT_NE(page.find("<h1>" + shown + "</h1>"), std::string::npos);
  EXPECT_EQ(page.find('\x1b'), std::string::npos);
  // ValidUtf8 replaces what is not valid, so a page that comes back unchanged was valid
  // throughout.
  EXPECT_EQ(reader::ValidUtf8(page), page);
}

TEST(HtmlPage, CountsAreSingularForOne) {
  std::string page = reader::HtmlPage(ReadDriver(Sample()), "PRN.WDR");
  EXPECT_NE(page.find(", 0 problems.</p>"), std::string::npos);
  EXPECT_NE(page.find(", 1 size, "), std::string::npos) << "typeface Mono has one size";
  std::vector<uint8_t> bytes = Sample();
  bytes[4 + 3] = '6';  // the magic, and nothing else, is wrong
  Driver d = ReadDriver(bytes);
  ASSERT_EQ(d.problems.size(), 1u);
  EXPECT_NE(reader::HtmlPage(d, "PRN.WDR").find(", 1 problem.</p>"), std::string::npos);
}

// Compiles kSource with the first occurrence of from replaced, so from must be long enough to hit
// the right spot: HEIGHT 120 stands in both typefaces, but is followed by WIDTH W only in A.
std::vector<uint8_t> CompileEdited(const std::string& from, const std::string& to) {
  std::string source = kSource;
  size_t at = source.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  source.replace(at, from.size(), to);
  Compiled c = CompileSource(source);
  EXPECT_TRUE(c.driver.has_value()) << c.console;
  return c.driver.value_or(std::vector<uint8_t>{});
}

// Must match its part of kSource byte for byte, because the tests search for it there to remove or
// move it.
const char kTypefaceB[] =
    "TYPEFACE B\r\n NAME Mono\r\n TYPE COURIER\r\n FONT\r\n  HEIGHT 120\r\n  WIDTH 12\r\n"
    "  COMMAND <27>(s0P\r\n END_FONT\r\nEND_TYPEFACE\r\n";

// Edits of the sample source and the lines that tell them: a thing is matched by what it is,
// not by where it stands, so an edit reads as itself and records that only shift stay quiet.
TEST(Diff, TellsEachEditAsItself) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    std::vector<std::string> lines;
  };
  // The lists are compared whole, so an extra line fails a case too. Without B, records 8 and 9
  // become 7 and 8 and font command 23 goes, yet only the typeface is told. The new table Z takes
  // number 8 and pushes V to 9, and V stays unmentioned. A changed name makes one model go and
  // another come, while a name added beside LP1 keeps the model matched.
  const Case cases[] = {
      {"changed fields",
       "HEIGHT 120\r\n  WIDTH W",
       "HEIGHT 100\r\n  WIDTH W",
       {"~ typeface \"SANS\" / font 1 / HEIGHT: 120 -> 100"}},
      {"changed command",
       "RESET <27>E",
       "RESET <27>F",
       {"~ commands / RESET: \"<27>E\" -> \"<27>F\""}},
      {"one typeface removed, the records after it shift",
       kTypefaceB,
       "",
       {"- typeface \"MONO\" (record 7)"}},
      {"a typeface added to a model",
       "TYPEFACE A\r\nEND_MODEL",
       "TYPEFACE B,A\r\nEND_MODEL",
       {"+ model \"LP1\" / typeface list / typeface \"MONO\""}},
      {"a width changed in a table",
       "65:12",
       "65:13",
       {"~ width table of typeface \"SANS\" font 1 / widths / 65: 12 -> 13"}},
      {"a table added before another unused one",
       "WIDTHS V\r\n",
       "WIDTHS Z\r\nEND_WIDTHS\r\nWIDTHS V\r\n",
       {"+ unused width table (record 8)"}},
      {"a model renamed",
       "NAME LP1",
       "NAME LP2",
       {"- model \"LP1\" (record 6)", "+ model \"LP2\" (record 6)"}},
      {"a name added to a model",
       "NAME LP1\r\n",
       "NAME LP1\r\n NAME LP9\r\n",
       {"~ model \"LP1\" / named: \"LP1\" -> \"LP1\", \"LP9\""}},
  };
  std::vector<uint8_t> a = Sample();
  for (const Case& c : cases) {
    EXPECT_EQ(DiffLines(a, CompileEdited(c.from, c.to)), c.lines) << c.what;
  }
  EXPECT_TRUE(DiffLines(a, a).empty());
}

// Width tables are compared as the widths the printing software uses: a width that came is
// a change from 0, and a width that stayed is no change, whatever bytes store the table.
TEST(Diff, WidthTablesCompareTheirWidths) {
  const std::string table = "width table of typeface \"SANS\" font 1 / widths / ";
  std::string range;
  std::vector<std::string> rangeLines;
  // These 36 codes are all new to W. A run is still told code by code in rising order, not drawn
  // together into one line.
  for (int i = 160; i <= 195; ++i) {
    range += "\r\n " + std::to_string(i) + ":20";
    rangeLines.push_back("~ " + table + std::to_string(i) + ": 0 -> 20");
  }
  struct Case {
    const char* what;
    std::string to;  // in place of "65:12"
    std::vector<std::string> lines;
  };
  // Putting 64:12 before 65:12 alters the stored deltas, yet 65 keeps its width of 12, so just 64
  // is told.
  const Case cases[] = {
      {"widths added after one",
       "65:12 66:12 67:12 68:12",
       {"~ " + table + "66: 0 -> 12", "~ " + table + "67: 0 -> 12", "~ " + table + "68: 0 -> 12"}},
      {"a width before one that stays", "64:12 65:12", {"~ " + table + "64: 0 -> 12"}},
      {"a run of widths changed", "65:12" + range, rangeLines},
  };
  std::vector<uint8_t> a = Sample();
  for (const Case& c : cases) {
    EXPECT_EQ(DiffLines(a, CompileEdited("65:12", c.to)), c.lines) << c.what;
  }
}

TEST(Diff, RecordsThatChangeTheirOrderHaveMoved) {
  std::string moved = kSource;
  moved.erase(moved.find(kTypefaceB), std::strlen(kTypefaceB));
  moved.insert(moved.find("TYPEFACE A"), kTypefaceB);  // B now before A, both font commands swap
  std::vector<uint8_t> a = Sample();
  std::vector<uint8_t> b = *CompileSource(moved).driver;
  std::vector<std::string> lines = DiffLines(a, b);
  // Two typefaces swap and so do their font commands. Each swap is one move, since one of the pair
  // can be held still. Which of the two is named stays open: rfind with position 0 tests just the
  // start of the line.
  ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
  EXPECT_EQ(lines[0].rfind("> typeface ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("> font command ", 0), 0u) << lines[1];
  std::string json = reader::ChangesJson(reader::DiffDrivers(ReadDriver(a), a, ReadDriver(b), b));
  EXPECT_NE(json.find("\"change\": \"moved\""), std::string::npos) << json;

  // Within the list of a model: one of two typefaces has moved, not both changed.
  std::vector<uint8_t> ab = CompileEdited("TYPEFACE A\r\nEND_MODEL", "TYPEFACE A,B\r\nEND_MODEL");
  std::vector<uint8_t> ba = CompileEdited("TYPEFACE A\r\nEND_MODEL", "TYPEFACE B,A\r\nEND_MODEL");
  lines = DiffLines(ab, ba);
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_EQ(lines[0].rfind("> model \"LP1\" / typeface list / typeface ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(": moved from place "), std::string::npos) << lines[0];
}

// What stays is a longest run in the same order; only the rest has moved.
TEST(Diff, MovedPairsAreWhatBreaksTheOrder) {
  // pairs maps a place in the first list to the place of its match in the second; moved holds the
  // pairs outside the run that is kept.
  struct Case {
    std::map<int, int> pairs;
    std::vector<std::pair<int, int>> moved;
  };
  // In 1->3, 2->1, 3->2 the last two rise from 1 to 2, so they stay and 1->3 has moved. With 1->2,
  // 2->1 either could stay; the expected value settles the tie by keeping 2->1.
  const Case cases[] = {
      {{}, {}},
      {{{1, 1}, {2, 2}, {3, 3}}, {}},
      {{{1, 1}, {2, 5}, {3, 9}}, {}},  // shifted by what came between: not moved
      {{{1, 2}, {2, 1}}, {{1, 2}}},
      {{{1, 3}, {2, 1}, {3, 2}}, {{1, 3}}},
      {{{1, 5}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}, {{1, 5}}},
      {{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}, {{5, 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reader::MovedPairs(c.pairs), c.moved) << testing::PrintToString(c.pairs);
  }
  // A list turned around, as long as the typefaces of a model can be: all but one moved.
  std::map<int, int> reversed;
  // The places fall from 30000 to 1, so no two pairs rise together and the longest run is a single
  // pair: 29999 have moved. Comparing all pairs with each other would take about 450 million steps
  // at this length.
  for (int i = 0; i < 30000; ++i) reversed[i] = 30000 - i;
  EXPECT_EQ(reader::MovedPairs(reversed).size(), reversed.size() - 1);
}

TEST(Decompile, SaysWhenFontCommandsAreLost) {
  std::string source = kSource;
  // The typefaces keep their COMMAND lines, but the driver now has no record to hold those
  // commands.
  source.erase(0, source.find("WIDTHS W"));  // no COMMANDS block
  std::vector<uint8_t> bytes = *CompileSource(source).driver;
  reader::DecompileResult d = reader::Decompile(ReadDriver(bytes), "PRN.WDR");
  ASSERT_TRUE(d.ok);
  EXPECT_NE(d.source.find("! The driver has no commands record"), std::string::npos);
  // driver is an optional and equals bytes only when it holds a value, so a source that does not
  // compile fails here too.
  EXPECT_EQ(CompileSource(d.source).driver, bytes);
}

TEST(Decompile, WritesControlBytesAsEscapesUnlessLiteralIsAsked) {
  struct Case {
    reader::ControlBytes controls;
    const char* command;
    const char* translation;
  };
  // The literals are split after \x1b because E and b are hex digits and would be read into the
  // escape.
  const Case cases[] = {
      {reader::ControlBytes::kLiteral,
       "  RESET \x1b"
       "E\r\n",
       " 66:\"\x1b"
       "b\""},
      {reader::ControlBytes::kEscaped, "  RESET <27>E\r\n", " 66:\"<27>b\""},
  };
  std::vector<uint8_t> bytes = Sample();
  for (const Case& c : cases) {
    bool literal = c.controls == reader::ControlBytes::kLiteral;
    reader::DecompileResult d =
        reader::Decompile(ReadDriver(bytes), "PRN.WDR", {.controls = c.controls});
    ASSERT_TRUE(d.ok) << literal;
    EXPECT_NE(d.source.find(c.command), std::string::npos) << literal << "\n" << d.source;
    EXPECT_NE(d.source.find(c.translation), std::string::npos) << literal << "\n" << d.source;
    EXPECT_EQ(CompileSource(d.source).driver, bytes) << literal;
  }
  EXPECT_EQ(
      reader::Decompile(ReadDriver(bytes), "PRN.WDR").source,
      reader::Decompile(ReadDriver(bytes), "PRN.WDR", {.controls = reader::ControlBytes::kEscaped})
          .source)
      << "escapes are the default";
}

TEST(Decompile, RefusesWhatNoSourceGives) {
  struct Case {
    const char* what;
    void (*damage)(std::vector<uint8_t>&);
    const char* reason;
  };
  const Case cases[] = {
      {"font entries that swap their commands",
       [](std::vector<uint8_t>& bytes) {
         // 28 + 16 is the command number of the first font. Compiling the sample numbers font
         // commands in the order of the typefaces, 22 for A and 23 for B, so the swapped numbers
         // match no source. A is met first, hence the reason names 23.
         Put(bytes, Offset(bytes, 5) + 28 + 16, 23);  // typeface A takes B's font command
         Put(bytes, Offset(bytes, 7) + 28 + 16, 22);
       },
       "selects command 23"},
      {"two font commands with the same bytes",
       [](std::vector<uint8_t>& bytes) {
         const std::string second = "\x1b(S0P";  // the splitter folds the text
         auto at = std::search(bytes.begin(), bytes.end(), second.begin(), second.end());
         ASSERT_NE(at, bytes.end());
         // Index 3 of 0x1b ( S 0 P is the digit, so the command keeps its length and no offset has
         // to change.
         at[3] = '1';  // now equal to typeface A's command: a source would say "already defined"
       },
       "font commands 22 and 23 have the same bytes"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Sample();
    c.damage(bytes);
    reader::DecompileResult d = reader::Decompile(ReadDriver(bytes), "PRN.WDR");
    EXPECT_FALSE(d.ok) << c.what << "\n" << d.source;
    // Stops before reasons[0] is read from an empty list; the reason looked for must come first,
    // not just be present.
    ASSERT_FALSE(d.reasons.empty()) << c.what;
    EXPECT_NE(d.reasons[0].find(c.reason), std::string::npos) << c.what << ": " << d.reasons[0];
  }
}

}  // namespace
}  // namespace wdc::test
