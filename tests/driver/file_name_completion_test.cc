// Completing the output name from ".wdr", the -o value and the current drive and directory.
#include "driver/file_name_completion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace wdc {
namespace {

// The two names are merged into one, and code is the expected return value. The directory stands
// last with a default, so a case gives it just when the current directory matters.
struct CompletionCase {
  std::string primary;
  std::string secondary;
  int code;
  std::string result;  // only when code is 0
  std::string directory = "\\WORK\\";
};

std::string Repeat(char c, size_t n) { return std::string(n, c); }

void ExpectCompletions(const std::vector<CompletionCase>& cases) {
  for (const CompletionCase& c : cases) {
    SCOPED_TRACE("primary \"" + c.primary + "\", secondary \"" + c.secondary + "\"");
    char result[128];
    // The buffer holds no zero byte beforehand, so the terminator has to come from
    // CompleteFileName.
    std::memset(result, 'x', sizeof result);
    int code = CompleteFileName(c.primary.c_str(), c.secondary.c_str(), "C:", c.directory.c_str(),
                                result, sizeof result);
    EXPECT_EQ(code, c.code);
    // For a failing case the content of the buffer is left open.
    if (c.code == 0 && code == 0) {
      EXPECT_EQ(std::string(result), c.result);
    }
  }
}

// A missing drive and a missing directory are filled in separately: "D:PRN" keeps D: and gets
// \WORK\, while "SUB\OUT" gets C: but is not joined to \WORK\. The extension of the -o value gives
// way to .WDR, yet it is still checked, so "OUT.ABCD" fails with -38.
TEST(CompleteFileNameTest, OutputNameFromTheOValue) {
  ExpectCompletions({
      {".wdr", "OUT", 0, "C:\\WORK\\OUT.WDR"},
      {".wdr", "OUT.BIN", 0, "C:\\WORK\\OUT.WDR"},
      {".wdr", "D:\\DRV\\PRN", 0, "D:\\DRV\\PRN.WDR"},
      {".wdr", "D:PRN", 0, "D:\\WORK\\PRN.WDR"},
      {".wdr", "..\\PRN", 0, "C:..\\PRN.WDR"},
      {".wdr", "SUB\\OUT", 0, "C:SUB\\OUT.WDR"},
      {".wdr", "C:\\OUT\\", 0, "C:\\OUT\\.WDR"},
      {".wdr", "", 0, "C:\\WORK\\.WDR"},
      {".wdr", "LOC::OUT", 0, "C:\\WORK\\OUT.WDR"},
      {".wdr", "loc::d:out", 0, "D:\\WORK\\OUT.WDR"},
      {".wdr", "LOC::", 0, "C:\\WORK\\.WDR"},
      {".wdr", "NET::OUT", -19, ""},
      {".wdr", "VERYLONGNAME", -38, ""},
      {".wdr", "OUT.ABCD", -38, ""},
      {".wdr", "AB:OUT", -41, ""},
      {".wdr", "OUT", 0, "C:\\OUT.WDR", "\\"},
  });
}

TEST(CompleteFileNameTest, ComponentLimits) {
  // One backslash, 62 letters and one backslash make 64 characters, which is still accepted; one
  // letter more gives -42.
  const std::string dir64 = "\\" + Repeat('D', 62) + "\\";
  const std::string dir65 = "\\" + Repeat('D', 63) + "\\";
  ExpectCompletions({
      {".wdr", "12345678", 0, "C:\\WORK\\12345678.WDR"},
      {".wdr", "123456789", -38, ""},
      {".wdr", "OUT.ABC", 0, "C:\\WORK\\OUT.WDR"},
      {".wdr", "OUT.", 0, "C:\\WORK\\OUT.WDR"},
      {".wdr", dir64 + "OUT", 0, "C:" + dir64 + "OUT.WDR"},
      {".wdr", dir65 + "OUT", -42, ""},
      {".wdr", "Z:", 0, "Z:\\WORK\\.WDR"},
      // The drive runs to the first ':', wherever it is.
      {".wdr", "\\A:B", -41, ""},
      // A node prefix needs ':' as both the fourth and the fifth character.
      {".wdr", "LO::X", -41, ""},
      {".wdr", "LOC:X", -41, ""},
  });
}

// The extension starts at the last dot behind the last backslash: "A.B.C" has the base name A.B,
// and the dot in "A.B\C" belongs to the directory. A slash is an ordinary name character, so "D/E"
// still gets the current directory.
TEST(CompleteFileNameTest, WhereTheExtensionStarts) {
  ExpectCompletions({
      {".wdr", "A.B\\C", 0, "C:A.B\\C.WDR"},
      {".wdr", "A.B.C", 0, "C:\\WORK\\A.B.WDR"},
      {".wdr", "D/E", 0, "C:\\WORK\\D/E.WDR"},
      {".wdr", "OUT.AB\\", 0, "C:OUT.AB\\.WDR"},
  });
}

// The code tells which component held the bad byte: -38 for base name or extension, -41 for drive,
// -42 for directory. Blanks and wildcards pass. Folding to upper case turns 0x82 into a plain E
// and leaves 0xB5 as it is.
TEST(CompleteFileNameTest, ValidAndInvalidCharacters) {
  ExpectCompletions({
      {".wdr", "A B*?", 0, "C:\\WORK\\A B*?.WDR"},
      {".wdr", "out\x82\xB5", 0, "C:\\WORK\\OUTE\xB5.WDR"},
      {".wdr", "OU\x01T", -38, ""},
      {".wdr", "OU\x7FT", -38, ""},
      {".wdr", "OU\xB0T", -38, ""},
      {".wdr", "OU\xC5T", -38, ""},
      {".wdr", "OU\xDFT", -38, ""},
      {".wdr", "OU\xFET", -38, ""},
      {".wdr", "OUT.\xCD", -38, ""},
      {".wdr", "\x1F:OUT", -41, ""},
      {".wdr", "\\DI\xBBR\\OUT", -42, ""},
      {".wdr", "\\DI\x01R\\OUT", -42, ""},
  });
}

// "\P\" with "B:Q\M.F" takes the directory from the first name and the drive, base name and
// extension from the second. Names with several bad parts pin the order of the checks: an overlong
// directory beside an overlong base name gives -38, not -42.
TEST(CompleteFileNameTest, PrimaryComponentsComeFirstAndChecksRunInOrder) {
  const std::string dir65 = "\\" + Repeat('D', 63) + "\\";
  ExpectCompletions({
      {"a:\\p\\n.e", "B:\\Q\\M.F", 0, "A:\\P\\N.E"},
      {"\\P\\", "B:Q\\M.F", 0, "B:\\P\\M.F"},
      {"", "", 0, "C:\\WORK\\"},
      // Both node prefixes are checked before any component.
      {"AB:X", "NET::Y", -19, ""},
      {"NET::X", "AB:Y", -19, ""},
      // The primary name is checked before the secondary one.
      {"X.ABCDE", "AB:Y", -38, ""},
      // Within one name: drive, extension, base name, directory.
      {"AB:" + dir65 + "VERYLONGNAME.ABCDE", "", -41, ""},
      {dir65 + "VERYLONGNAME", "", -38, ""},
      {dir65 + "X.ABCDE", "", -38, ""},
  });
}

}  // namespace
}  // namespace wdc
