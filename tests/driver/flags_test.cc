// The command-line grammar of "H!,Q!,O*": switches, the -o value and positional words.
#include "driver/flags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace wdc {
namespace {

constexpr uint16_t kUnset = 7;  // a result that ParseFlags has not touched

struct Parsed {
  int status = 0;
  uint16_t help = kUnset;
  uint16_t quiet = kUnset;
  uint16_t outputCount = kUnset;
  uint16_t positionalCount = kUnset;
  std::vector<std::string> output;
  std::vector<std::string> positional;
};

std::vector<std::string> Values(const ValueSlot& slot, uint16_t capacity) {
  // The text is copied by its length, without counting on a terminating zero, and while the
  // buffers of Parse still exist. The capacity bound keeps the loop inside the array whatever
  // count says.
  std::vector<std::string> values;
  for (uint16_t i = 0; i < slot.count && i < capacity; ++i) {
    values.emplace_back(slot.values[i].text, slot.values[i].length);
  }
  return values;
}

Parsed Parse(const std::string& commandLine, const char* declaration = "H!,Q!,O*") {
  Parsed p;
  // Exactly as much scratch space as the interface asks for, so an overrun shows.
  auto work = std::make_unique<char[]>(commandLine.size());
  FlagValue outputValues[1];
  FlagValue positionalValues[5];
  // The counts start at kUnset, so a slot that was never reached can be told from one set to 0.
  // There is room for one -o value and five positional words; one more of either gives -6.
  ValueSlot output{kUnset, 1, outputValues};
  ValueSlot positional{kUnset, 5, positionalValues};
  // One entry for each flag of the default declaration, in its order: a switch has a counter, O
  // has a slot.
  const FlagResult results[] = {{&p.help, nullptr}, {&p.quiet, nullptr}, {nullptr, &output}};
  p.status = ParseFlags(commandLine.data(), commandLine.size(), work.get(), declaration, results, 3,
                        &positional);
  p.outputCount = output.count;
  p.positionalCount = positional.count;
  // At kUnset the array was not filled, but Values would still read it, since 7 exceeds the
  // capacity.
  if (output.count != kUnset) p.output = Values(output, 1);
  if (positional.count != kUnset) p.positional = Values(positional, 5);
  return p;
}

// The results stand in the order in which ParseFlags settles them: H, Q, O, then the positional
// words.
struct FlagsCase {
  const char* commandLine;
  int status;
  uint16_t help;
  uint16_t quiet;
  uint16_t outputCount;
  std::vector<std::string> output;
  uint16_t positionalCount;
  std::vector<std::string> positional;
};

// The flags are handled one after the other, so a failure shows how far the parse got. "-QH" sets
// help to 0 and quiet to 1, then fails, leaving O and the positional words at kUnset. "-X" matches
// no declared flag, so all three are settled before -2 comes back. A value must be joined to its
// flag: "-O OUT" gives an empty value and a positional OUT.
TEST(ParseFlagsTest, SortsWordsIntoFlagsAndPositionalArguments) {
  // The literal "A\xFF" is kept apart from "B" because a hexadecimal escape would take the B as
  // one more digit.
  const std::vector<FlagsCase> cases = {
      {"", 0, 0, 0, 0, {}, 0, {}},
      {" \t  ", 0, 0, 0, 0, {}, 0, {}},
      {"PRN", 0, 0, 0, 0, {}, 1, {"PRN"}},
      {"-H", 0, 1, 0, 0, {}, 0, {}},
      {"-H -H PRN", 0, 1, 0, 0, {}, 1, {"PRN"}},
      {"-H -Q", 0, 1, 1, 0, {}, 0, {}},
      {"-Q PRN", 0, 0, 1, 0, {}, 1, {"PRN"}},
      {"PRN -Q", 0, 0, 1, 0, {}, 1, {"PRN"}},
      {"-OOUT PRN", 0, 0, 0, 1, {"OUT"}, 1, {"PRN"}},
      {"-O OUT", 0, 0, 0, 1, {""}, 1, {"OUT"}},
      {"PRN -O", 0, 0, 0, 1, {""}, 1, {"PRN"}},
      {"-O-X", 0, 0, 0, 1, {"-X"}, 0, {}},
      {"-OH", 0, 0, 0, 1, {"H"}, 0, {}},
      {"-OD:\\DRV\\PRN.X PRN", 0, 0, 0, 1, {"D:\\DRV\\PRN.X"}, 1, {"PRN"}},
      {"A\tB", 0, 0, 0, 0, {}, 2, {"A", "B"}},
      {"A\xFF"
       "B\x0B"
       "C\r\nD",
       0,
       0,
       0,
       0,
       {},
       4,
       {"A", "B", "C", "D"}},
      {"A B C D E", 0, 0, 0, 0, {}, 5, {"A", "B", "C", "D", "E"}},
      {"E -Q D -OX C B -H A", 0, 1, 1, 1, {"X"}, 5, {"E", "D", "C", "B", "A"}},
      // Failures end the parse: results of flags not yet handled stay as they were.
      {"-HQ", -2, 1, kUnset, kUnset, {}, kUnset, {}},
      {"-QH", -2, 0, 1, kUnset, {}, kUnset, {}},
      {"-H-Q", -2, 1, kUnset, kUnset, {}, kUnset, {}},
      {"-OA -OB", -6, 0, 0, 1, {"A"}, kUnset, {}},
      {"-O -O", -6, 0, 0, 1, {""}, kUnset, {}},
      {"-X", -2, 0, 0, 0, {}, 0, {}},
      {"PRN --", -2, 0, 0, 0, {}, 1, {"PRN"}},
      {"PRN -", -2, 0, 0, 0, {}, 1, {"PRN"}},
      {"A B C D E F", -6, 0, 0, 0, {}, 5, {"A", "B", "C", "D", "E"}},
  };
  for (const FlagsCase& c : cases) {
    SCOPED_TRACE(std::string("command line: ") + c.commandLine);
    Parsed p = Parse(c.commandLine);
    EXPECT_EQ(p.status, c.status);
    EXPECT_EQ(p.help, c.help);
    EXPECT_EQ(p.quiet, c.quiet);
    EXPECT_EQ(p.outputCount, c.outputCount);
    EXPECT_EQ(p.output, c.output);
    EXPECT_EQ(p.positionalCount, c.positionalCount);
    EXPECT_EQ(p.positional, c.positional);
  }
}

// PRN parses with status 0 under the default declaration, so the -1 is due to the declaration. The
// entries try a digit and a dash as names, an unknown kind, a missing kind and an empty entry.
TEST(ParseFlagsTest, AMalformedDeclarationGivesMinusOne) {
  for (const char* declaration : {"1!", "H?", "H!,Q", ",H!", "H!,-*"}) {
    SCOPED_TRACE(declaration);
    EXPECT_EQ(Parse("PRN", declaration).status, -1);
  }
}

TEST(ParseFlagsTest, AnAccentedLetterNamesAFlag) {
  uint16_t accented = kUnset;
  FlagValue positionalValues[5];
  ValueSlot positional{0, 5, positionalValues};
  const FlagResult results[] = {{&accented, nullptr}};
  const std::string line = "PRN -\x90";
  std::vector<char> work(line.size());
  EXPECT_EQ(ParseFlags(line.data(), line.size(), work.data(), "\x90!", results, 1, &positional), 0);
  EXPECT_EQ(accented, 1);
  // The first value is read below, so the test stops here unless there is exactly one.
  ASSERT_EQ(positional.count, 1);
  EXPECT_EQ(std::string(positional.values[0].text, positional.values[0].length), "PRN");
}

}  // namespace
}  // namespace wdc
