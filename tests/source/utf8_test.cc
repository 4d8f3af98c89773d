// The UTF-8 codec: each malformed form is U+FFFD for the right bytes, and every scalar value
// goes through UTF-8 and UTF-16 and back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"

namespace wdc {
namespace {

// Checks the UTF-8 and UTF-16 conversions first against tables of exact bytes and then against
// each other over the whole code range. ReadAll walks a string by repeated decoding, so that a
// table can state both the code and the number of bytes taken at each step. The tables pin the
// edges of each form and the malformed input, which the round trip cannot reach because it starts
// from scalar values. The tests share only the constant for U+FFFD and no state.
constexpr char32_t kBad = kReplacementCharacter;

struct Read {
  char32_t code;
  uint32_t length;
  bool operator==(const Read&) const = default;
};

// The walk moves on by the length each decode reports, so it ends only if that length is at least
// 1, for malformed bytes too.
std::vector<Read> ReadAll(std::string_view text) {
  std::vector<Read> out;
  for (size_t i = 0; i < text.size();) {
    Utf8Char c = DecodeUtf8(text, i);
    // This holds only for texts that do not spell out U+FFFD themselves, where the code is the
    // same but the character is valid.
    EXPECT_EQ(c.valid, c.code != kBad) << "at " << i;
    out.push_back({c.code, c.length});
    i += c.length;
  }
  return out;
}

struct DecodeCase {
  const char* name;
  std::string_view bytes;
  std::vector<Read> expected;
};

TEST(Utf8Test, DecodesEachFormAndReplacesWhatIsNotUtf8) {
  // A bad sequence costs one replacement for its longest acceptable start. F0 9D 84 could still
  // become a character, so it is one replacement of 3 bytes; in E0 9F BF the 9F cannot follow E0,
  // so each byte is replaced alone. Literals are split before an "A" because the hex escape would
  // take it as another digit.
  const DecodeCase cases[] = {
      {"ascii", "A\x7F", {{'A', 1}, {0x7F, 1}}},
      {"two bytes, both ends", "\xC2\x80\xDF\xBF", {{0x80, 2}, {0x7FF, 2}}},
      {"three bytes, both ends", "\xE0\xA0\x80\xEF\xBF\xBF", {{0x800, 3}, {0xFFFF, 3}}},
      {"three bytes around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", {{0xD7FF, 3}, {0xE000, 3}}},
      {"four bytes, both ends", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {{0x10000, 4}, {0x10FFFF, 4}}},
      {"overlong two bytes", "\xC0\x80\xC1\xBF", {{kBad, 1}, {kBad, 1}, {kBad, 1}, {kBad, 1}}},
      {"overlong three bytes", "\xE0\x9F\xBF", {{kBad, 1}, {kBad, 1}, {kBad, 1}}},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", {{kBad, 1}, {kBad, 1}, {kBad, 1}, {kBad, 1}}},
      {"high surrogate", "\xED\xA0\x80", {{kBad, 1}, {kBad, 1}, {kBad, 1}}},
      {"low surrogate", "\xED\xBF\xBF", {{kBad, 1}, {kBad, 1}, {kBad, 1}}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {{kBad, 1}, {kBad, 1}, {kBad, 1}, {kBad, 1}}},
      {"lead bytes of nothing", "\xF5\x80\xFF", {{kBad, 1}, {kBad, 1}, {kBad, 1}}},
      {"cut short by the end", "\xF0\x9D\x84", {{kBad, 3}}},
      {"lead byte alone at the end", "A\xC3", {{'A', 1}, {kBad, 1}}},
      {"cut short by ascii",
       "\xE2\x82"
       "A",
       {{kBad, 2}, {'A', 1}}},
      {"cut short by a lead byte", "\xE2\xC3\xA9", {{kBad, 1}, {0xE9, 2}}},
      {"stray continuation bytes",
       "\x80"
       "A\xC3\xA9\xBF",
       {{kBad, 1}, {'A', 1}, {0xE9, 2}, {kBad, 1}}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.bytes), c.expected);
  }
}

TEST(Utf8Test, TheReplacementCharacterWrittenOutIsValid) {
  Utf8Char c = DecodeUtf8("\xEF\xBF\xBD", 0);
  EXPECT_TRUE(c.valid);
  EXPECT_EQ(c.code, kBad);
  EXPECT_EQ(c.length, 3u);
}

TEST(Utf8Test, EncodesEachFormAndReplacesWhatIsNoScalarValue) {
  const struct {
    char32_t code;
    std::string_view bytes;
  } cases[] = {
      {0, std::string_view("\0", 1)},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendUtf8(c.code, &out);
    // The cast is needed because C++20 deletes stream output of char32_t to a narrow stream.
    EXPECT_EQ(out, c.bytes) << "U+" << std::hex << static_cast<uint32_t>(c.code);
    EXPECT_EQ(Utf8Length(c.code), c.bytes.size());
  }
}

TEST(Utf8Test, EveryScalarValueGoesThroughUtf8AndUtf16AndBack) {
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    if (!IsScalarValue(code)) continue;
    std::string utf8;
    AppendUtf8(code, &utf8);
    Utf8Char c = DecodeUtf8(utf8, 0);
    std::u16string utf16;
    AppendUtf16(utf8, &utf16);
    std::string back;
    AppendUtf8OfUtf16(std::u16string_view(utf16), &back);
    // One combined check that stops at the first failure, so that a broken codec does not print
    // over a million of them. Codes below 0x10000 take one UTF-16 unit, the others two.
    if (!c.valid || c.code != code || c.length != utf8.size() || Utf8Length(code) != utf8.size() ||
        utf16.size() != (code < 0x10000 ? 1u : 2u) || back != utf8) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(code);
      return;
    }
  }
}

TEST(Utf8Test, Utf16PairsAndWhatIsNotUtf16) {
  std::u16string utf16;
  AppendUtf16("A\xE2\x82\xAC\xF0\x9D\x84\x9E\xC0", &utf16);
  EXPECT_EQ(utf16, u"A\u20AC\U0001D11E\uFFFD");

  const struct {
    const char* name;
    std::u16string units;
    std::string_view utf8;
  } cases[] = {
      {"a pair", u"\xD834\xDD1E", "\xF0\x9D\x84\x9E"},
      {"a high surrogate alone at the end", u"A\xD834", "A\xEF\xBF\xBD"},
      {"a high surrogate before no low",
       u"\xD834"
       "A",
       "\xEF\xBF\xBD"
       "A"},
      {"a low surrogate alone", u"\xDD1E", "\xEF\xBF\xBD"},
      {"a pair the wrong way round", u"\xDD1E\xD834", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendUtf8OfUtf16(std::u16string_view(c.units), &out);
    EXPECT_EQ(out, c.utf8) << c.name;
  }
}

}  // namespace
}  // namespace wdc
