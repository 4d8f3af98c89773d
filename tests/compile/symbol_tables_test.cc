// The block-name table, the model list and the font-command list: entries, limits, messages.
#include "compile/symbol_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_lines.h"
#include "support/report_fixture.h"

namespace wdc {
namespace {

// Drives three of the compiler's name lists directly and reads the outcome back in two ways: the
// messages printed, and what later lookups or forEach return. messages() empties the console as it
// reads, so each check covers only the reports since the one before, and expecting none shows that
// the calls between were silent. Setting allocationsBeforeFailure to 0 makes the heap give out,
// and -1 lets it work again, so a test can see whether a failed call left anything behind.
struct Lists : test::ReportFixture {
  SymbolTable symbols{platform, diagnostics};
  ModelList models{platform, diagnostics};
  FontCommandList commands{platform, diagnostics};

  // Must agree with the 5 in the prefix that messages() strips.
  Lists() { position.line = 5; }
  // The messages printed so far, without the "Error T.WD 5: " prefix.
  std::vector<std::string> messages() {
    const std::string prefix = "Error T.WD 5: ";
    std::vector<std::string> lines;
    for (const std::string& line : test::ConsoleLines(output())) {
      // "Error T.WD 5: Out of memory!" becomes "Out of memory!". A line without the prefix is kept
      // and marked with "?", so it fails the comparison and is not lost.
      lines.push_back(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "?" + line);
    }
    platform.console.clear();
    return lines;
  }
};

using Messages = std::vector<std::string>;

// The parentheses matter: braces would build a string of two characters, n and c.
std::string Repeat(char c, size_t n) { return std::string(n, c); }

// Lookups compare case and full length, and return the number given at definition or -1.
TEST(SymbolTableTest, NamesAreFoundInFullAndExactly) {
  Lists l;
  // Exactly the longest name allowed, 31 + 1 = 32. The different last letter makes a comparison
  // that stops one short visible.
  const std::string name32 = Repeat('N', 31) + "X";
  l.symbols.DefineSymbol("W", 3);
  l.symbols.DefineSymbol("Courier", 4);
  l.symbols.DefineSymbol(name32.c_str(), 5);
  // An empty name is an ordinary entry, found again below as 6.
  l.symbols.DefineSymbol("", 6);
  EXPECT_EQ(l.messages(), Messages{});
  EXPECT_EQ(l.symbols.LookupSymbol("W"), 3);
  EXPECT_EQ(l.symbols.LookupSymbol("Courier"), 4);
  EXPECT_EQ(l.symbols.LookupSymbol("COURIER"), -1);
  EXPECT_EQ(l.symbols.LookupSymbol("Courie"), -1);
  EXPECT_EQ(l.symbols.LookupSymbol("CourierX"), -1);
  EXPECT_EQ(l.symbols.LookupSymbol(name32.c_str()), 5);
  EXPECT_EQ(l.symbols.LookupSymbol(name32.substr(0, 31).c_str()), -1);
  // A reference longer than any stored name matches none, even over its first 32 bytes.
  EXPECT_EQ(l.symbols.LookupSymbol((name32 + "Y").c_str()), -1);
  EXPECT_EQ(l.symbols.LookupSymbol(""), 6);
  EXPECT_EQ(l.symbols.LookupSymbol("X"), -1);
  EXPECT_EQ(l.messages(), Messages{});
}

TEST(SymbolTableTest, RejectsLongAndRepeatedNamesKeepingTheFirstEntry) {
  Lists l;
  EXPECT_EQ(l.symbols.LookupSymbol("A"), -1);
  // One character over the limit.
  const std::string name33 = Repeat('L', 33);
  l.symbols.DefineSymbol(name33.c_str(), 2);
  l.symbols.DefineSymbol("A", 3);
  l.symbols.DefineSymbol("A", 4);
  l.symbols.DefineSymbol("", 5);
  l.symbols.DefineSymbol("", 6);
  // A percent sign in a name must reach the message as it stands and not be taken for a format.
  l.symbols.DefineSymbol("100%s", 7);
  l.symbols.DefineSymbol("100%s", 8);
  EXPECT_EQ(l.messages(), (Messages{"Symbol name too long", "Symbol A already defined",
                                    "Symbol  already defined", "Symbol 100%s already defined"}));
  EXPECT_TRUE(l.diagnostics.errorFlag());
  EXPECT_EQ(l.symbols.LookupSymbol(name33.c_str()), -1);
  // The long name must be refused outright, not cut to 32 characters and entered.
  EXPECT_EQ(l.symbols.LookupSymbol(name33.substr(0, 32).c_str()), -1);
  EXPECT_EQ(l.symbols.LookupSymbol("A"), 3);
  EXPECT_EQ(l.symbols.LookupSymbol(""), 5);
  EXPECT_EQ(l.symbols.LookupSymbol("100%s"), 7);
}

TEST(SymbolTableTest, ManyNamesStayDistinct) {
  // Far more names than the index has buckets: every name is still found, and only its own.
  Lists l;
  constexpr int kNames = 20000;
  for (int i = 0; i < kNames; ++i) {
    // The numbers run to 19,999, well within uint16_t, so the cast loses nothing.
    l.symbols.DefineSymbol(("W" + std::to_string(i)).c_str(), static_cast<uint16_t>(i));
  }
  // Refused as a repeat; the loop below still expects 19999 for this name, not 1.
  l.symbols.DefineSymbol("W19999", 1);
  EXPECT_EQ(l.messages(), Messages{"Symbol W19999 already defined"});
  for (int i = 0; i < kNames; ++i) {
    ASSERT_EQ(l.symbols.LookupSymbol(("W" + std::to_string(i)).c_str()), i);
  }
  EXPECT_EQ(l.symbols.LookupSymbol("W20000"), -1);
}

TEST(SymbolTableTest, ExhaustedHeapMakesNoEntry) {
  Lists l;
  l.symbols.DefineSymbol("A", 2);
  // From here the next allocation fails.
  l.platform.allocationsBeforeFailure = 0;
  l.symbols.DefineSymbol("B", 3);
  EXPECT_EQ(l.messages(), Messages{"Out of memory!"});
  EXPECT_TRUE(l.diagnostics.errorFlag());
  EXPECT_EQ(l.symbols.LookupSymbol("B"), -1);
  l.platform.allocationsBeforeFailure = -1;
  // Must not be reported as a repeat: the failed attempt may leave no trace of the name.
  l.symbols.DefineSymbol("B", 4);
  l.symbols.DefineSymbol("C", 5);
  EXPECT_EQ(l.messages(), Messages{});
  EXPECT_EQ(l.symbols.LookupSymbol("A"), 2);
  EXPECT_EQ(l.symbols.LookupSymbol("B"), 4);
  EXPECT_EQ(l.symbols.LookupSymbol("C"), 5);
}

struct ModelEntry {
  uint16_t recordNumber;
  // Comparing the whole field, not a C string, also checks that the bytes after the name are zero.
  std::string name;  // all 24 bytes of the field
  bool operator==(const ModelEntry& o) const {
    return recordNumber == o.recordNumber && name == o.name;
  }
};

std::ostream& operator<<(std::ostream& os, const ModelEntry& e) {
  os << e.recordNumber << " \"";
  for (char c : e.name) {
    // Makes the padding visible when a failed comparison is printed.
    if (c == 0) {
      os << "\\0";
    } else {
      os << c;
    }
  }
  return os << "\"";
}

std::vector<ModelEntry> Entries(const ModelList& models) {
  std::vector<ModelEntry> entries;
  models.forEach([&](const ModelList::Entry& e) {
    // The length is given because a name of 24 characters fills the field and leaves no room for a
    // terminator.
    entries.push_back({e.recordNumber, std::string(e.name, ModelList::kNameLength)});
  });
  return entries;
}

// Needs a name of at most 24 characters, since the subtraction would wrap. "LX-80" gets 19 zero
// bytes.
std::string Field24(const std::string& name) { return name + std::string(24 - name.size(), '\0'); }

TEST(ModelListTest, KeepsEveryNameInOrderEvenRepeated) {
  Lists l;
  const std::string name24 = Repeat('M', 23) + "Z";
  l.models.AddModel("LX-80", 5);
  // The same name with the same number makes a second entry, where the symbol table would report a
  // repeat.
  l.models.AddModel("LX-80", 5);
  l.models.AddModel(name24.c_str(), 7);
  l.models.AddModel("", 8);
  l.models.AddModel("Fx 85", 9);
  EXPECT_EQ(l.messages(), Messages{});
  EXPECT_FALSE(l.diagnostics.errorFlag());
  EXPECT_EQ(Entries(l.models), (std::vector<ModelEntry>{{5, Field24("LX-80")},
                                                        {5, Field24("LX-80")},
                                                        {7, name24},
                                                        {8, Field24("")},
                                                        {9, Field24("Fx 85")}}));
  EXPECT_EQ(l.models.count(), 5u);
}

TEST(ModelListTest, RejectsLongNamesAndAFortiethName) {
  Lists l;
  l.models.AddModel(Repeat('M', 25).c_str(), 2);
  EXPECT_EQ(l.messages(), Messages{"Model name too long"});
  EXPECT_EQ(Entries(l.models), std::vector<ModelEntry>{});
  // M0 to M38 fill all 39 places, which also shows that the name refused above took none.
  for (int i = 0; i < 39; ++i) l.models.AddModel(("M" + std::to_string(i)).c_str(), 3);
  EXPECT_EQ(l.messages(), Messages{});
  l.models.AddModel("FORTIETH", 4);
  // Each further name is reported again, not just the first one over the limit.
  l.models.AddModel("FORTY-FIRST", 4);
  EXPECT_EQ(l.messages(), (Messages{"Too many model names", "Too many model names"}));
  std::vector<ModelEntry> entries = Entries(l.models);
  ASSERT_EQ(entries.size(), 39u);
  EXPECT_EQ(entries.back(), (ModelEntry{3, Field24("M38")}));
  EXPECT_EQ(l.models.count(), 39u);
}

TEST(ModelListTest, ExhaustedHeapMakesNoEntry) {
  Lists l;
  l.models.AddModel("A", 2);
  l.platform.allocationsBeforeFailure = 0;
  l.models.AddModel("B", 3);
  EXPECT_EQ(l.messages(), Messages{"Out of memory!"});
  EXPECT_TRUE(l.diagnostics.errorFlag());
  l.platform.allocationsBeforeFailure = -1;
  l.models.AddModel("C", 4);
  // The failed B leaves no gap: C follows A directly.
  EXPECT_EQ(Entries(l.models), (std::vector<ModelEntry>{{2, Field24("A")}, {4, Field24("C")}}));
}

struct CommandEntry {
  uint16_t index;
  // Holds decoded bytes, which may include zeros.
  std::string bytes;  // `length` bytes
  bool operator==(const CommandEntry& o) const { return index == o.index && bytes == o.bytes; }
};

std::ostream& operator<<(std::ostream& os, const CommandEntry& e) {
  os << e.index << " [";
  // Through unsigned char, so that a byte above 127 prints as 128 to 255 and not as a negative
  // number.
  for (char c : e.bytes) os << ' ' << int{static_cast<unsigned char>(c)};
  return os << " ]";
}

std::vector<CommandEntry> Entries(const FontCommandList& commands) {
  std::vector<CommandEntry> entries;
  commands.forEach([&](const FontCommandList::Entry& e) {
    // Built with the length because "<0>x" decodes to a zero byte and "x", which a C string would
    // cut to nothing.
    entries.push_back({e.index, std::string(e.bytes, e.length)});
  });
  return entries;
}

TEST(FontCommandListTest, NumbersDistinctCommandsFromTwentyTwo) {
  Lists l;
  l.commands.DefineFontCommand("<27>E");
  l.commands.DefineFontCommand("<27>F");
  // Repeats are found by decoded bytes: <27>, <027> and the raw byte 0x1B are all one command. The
  // message still quotes the text as it was written.
  l.commands.DefineFontCommand("<027>E");
  // The literal is split because E is a hex digit and would be read as part of the escape.
  l.commands.DefineFontCommand(
      "\x1B"
      "E");
  l.commands.DefineFontCommand("<27>F");
  l.commands.DefineFontCommand("");
  l.commands.DefineFontCommand("");
  l.commands.DefineFontCommand("<0>x");
  EXPECT_EQ(l.messages(), (Messages{"Command <027>E already defined",
                                    "Command \x1B"
                                    "E already defined",
                                    "Command <27>F already defined", "Command  already defined"}));
  EXPECT_EQ(Entries(l.commands), (std::vector<CommandEntry>{{0,
                                                             "\x1B"
                                                             "E"},
                                                            {1,
                                                             "\x1B"
                                                             "F"},
                                                            {2, ""},
                                                            {3, std::string("\0x", 2)}}));
  EXPECT_EQ(l.commands.count(), 4);
  // A lookup gives 22 plus the entry's index, so index 0 is 22 and index 3 is 25. The repeats in
  // between used no index.
  EXPECT_EQ(l.commands.LookupFontCommand("<27>E"), 22);
  EXPECT_EQ(l.commands.LookupFontCommand("<027>E"), 22);
  EXPECT_EQ(l.commands.LookupFontCommand("<27>F"), 23);
  EXPECT_EQ(l.commands.LookupFontCommand(""), 24);
  EXPECT_EQ(l.commands.LookupFontCommand("<0>x"), 25);
  // A stored command that merely begins with the decoded text does not match; the lengths must
  // agree.
  EXPECT_EQ(l.commands.LookupFontCommand("<0>"), -1);
  EXPECT_EQ(l.commands.LookupFontCommand("<27>"), -1);
  EXPECT_EQ(l.commands.LookupFontCommand("<27>EE"), -1);
  EXPECT_EQ(l.messages(), Messages{});
}

TEST(FontCommandListTest, LookupLeavesTheTextAlone) {
  Lists l;
  l.commands.DefineFontCommand("<27>(s3B");
  // An array, not a literal, so that a lookup decoding in place could change it and be noticed.
  char text[] = "<27>(s3B";
  EXPECT_EQ(l.commands.LookupFontCommand(text), 22);
  EXPECT_STREQ(text, "<27>(s3B");
  // 251 + 4 = 255 characters as written, decoding to 252 bytes because <65> is the single byte
  // "A".
  const std::string long255 = Repeat('c', 251) + "<65>";
  l.commands.DefineFontCommand(long255.c_str());
  EXPECT_EQ(l.commands.LookupFontCommand((Repeat('c', 251) + "A").c_str()), 23);
  EXPECT_EQ(l.messages(), Messages{});
}

TEST(FontCommandListTest, FaultyEscapesAreReportedByEveryDecoding) {
  Lists l;
  // The very first definition decodes once.
  l.commands.DefineFontCommand("ab<27");
  EXPECT_EQ(l.messages(), Messages{"Missing > terminator"});
  // A later one decodes in its lookup and again when it is entered.
  l.commands.DefineFontCommand("A");
  l.commands.DefineFontCommand("x<1");
  // The lookup decodes "x<1" to length 0, which matches the entry left by "ab<27". It is therefore
  // refused as a repeat and never decoded a second time.
  EXPECT_EQ(l.messages(), (Messages{"Missing > terminator", "Command x<1 already defined"}));
  // Both faulty texts decode to the length 0, as an empty command does.
  EXPECT_EQ(l.commands.LookupFontCommand("ab<27"), 22);
  EXPECT_EQ(l.commands.LookupFontCommand(""), 22);
  // One report from the two lookups: the empty text has no escape to complain about.
  EXPECT_EQ(l.messages(), Messages{"Missing > terminator"});
  EXPECT_EQ(Entries(l.commands), (std::vector<CommandEntry>{{0, ""}, {1, "A"}}));
}

TEST(FontCommandListTest, AFaultyEscapeAfterOtherCommandsIsEnteredWithLengthZero) {
  Lists l;
  l.commands.DefineFontCommand("A");
  l.commands.DefineFontCommand("<99");
  // No entry of length 0 exists yet, so the lookup finds nothing and the text is decoded again on
  // entry, giving the second report.
  EXPECT_EQ(l.messages(), (Messages{"Missing > terminator", "Missing > terminator"}));
  EXPECT_EQ(Entries(l.commands), (std::vector<CommandEntry>{{0, "A"}, {1, ""}}));
}

TEST(FontCommandListTest, The234thDistinctCommandIsRefused) {
  Lists l;
  // C0 to C232 take the indexes 0 to 232, so the highest number a lookup can return is 22 + 232 =
  // 254.
  for (int i = 0; i < 233; ++i) l.commands.DefineFontCommand(("C" + std::to_string(i)).c_str());
  EXPECT_EQ(l.messages(), Messages{});
  l.commands.DefineFontCommand("ONE TOO MANY");
  EXPECT_EQ(l.messages(), Messages{"Too many font commands"});
  EXPECT_EQ(l.commands.count(), 233);
  EXPECT_EQ(l.commands.LookupFontCommand("ONE TOO MANY"), -1);
  EXPECT_EQ(l.commands.LookupFontCommand("C232"), 22 + 232);
  std::vector<CommandEntry> entries = Entries(l.commands);
  ASSERT_EQ(entries.size(), 233u);
  EXPECT_EQ(entries.back(), (CommandEntry{232, "C232"}));
}

TEST(FontCommandListTest, ExhaustedHeapUsesNoIndex) {
  // Both paths are tried because the very first definition skips the lookup that later ones make.
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "first command" : "later command");
    Lists l;
    if (!first) l.commands.DefineFontCommand("A");
    l.platform.allocationsBeforeFailure = 0;
    l.commands.DefineFontCommand("B");
    EXPECT_EQ(l.messages(), Messages{"Out of memory!"});
    EXPECT_TRUE(l.diagnostics.errorFlag());
    EXPECT_EQ(l.commands.LookupFontCommand("B"), -1);
    l.platform.allocationsBeforeFailure = -1;
    l.commands.DefineFontCommand("C");
    // B's failure must not use up a number: C gets 22 in an empty list, or 23 after A.
    EXPECT_EQ(l.commands.LookupFontCommand("C"), first ? 22 : 23);
    EXPECT_EQ(l.commands.count(), first ? 1 : 2);
    EXPECT_EQ(l.messages(), Messages{});
  }
}

TEST(FontCommandListTest, OnlyTheVeryFirstCallSkipsTheLookup) {
  // A first call that made no entry still counts: the next text is looked up, and its
  // faulty escape is reported by the lookup and again when it is entered.
  Lists l;
  l.platform.allocationsBeforeFailure = 0;
  l.commands.DefineFontCommand("A");
  l.platform.allocationsBeforeFailure = -1;
  l.commands.DefineFontCommand("B<27");
  // Were the lookup skipped whenever the list is empty, "Missing > terminator" would appear only
  // once here.
  EXPECT_EQ(l.messages(),
            (Messages{"Out of memory!", "Missing > terminator", "Missing > terminator"}));
  // Only the second text made an entry.
  EXPECT_EQ(l.commands.count(), 1);
}

}  // namespace
}  // namespace wdc
