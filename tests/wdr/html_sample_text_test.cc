// The specimen of the driver page: every character of a line advances by the width its font
// gives it, each style with widths of its own has its line, and a character without a width
// is a mark instead of a glyph.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <sstream>

#include "compile_in_memory.h"
#include "reader/driver_image.h"
#include "reader/html_page.h"

namespace wdc::test {
namespace {

// A line of the specimen as the page writes it.
struct Line {
  std::string style, label;
  double scale = 0;
  std::vector<double> x;
  std::string text;  // unescaped
  int marks = 0;
};

std::string Unescape(std::string s) {
  for (auto [from, to] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += 1) {
      s.replace(at, std::string(from).size(), to);
    }
  }
  return s;
}

std::vector<Line> Lines(const std::string& page) {
  static const std::regex line(
      "<span class=\"size\">([^<]*)</span><svg class=\"specimen ([a-z-]+)\"[^>]* "
      "data-scale=\"([0-9.]+)\"[^>]*>(?:<text x=\"([^\"]*)\"[^>]*>([^<]*)</text>)?"
      "(?:<path class=\"none\" d=\"([^\"]*)\"/>)?</svg>");
  std::vector<Line> lines;
  for (std::sregex_iterator it(page.begin(), page.end(), line), end; it != end; ++it) {
    const std::smatch& m = *it;
    Line l{.style = m[2], .label = m[1], .scale = std::stod(m[3]), .x = {}, .text = Unescape(m[5])};
    std::istringstream xs(m[4]);
    for (double x; xs >> x;) l.x.push_back(x);
    std::string d = m[6];
    for (char c : d) l.marks += c == 'M';
    lines.push_back(l);
  }
  return lines;
}

int TableWidth(unsigned char c, int base, int step) { return c == 'q' ? 0 : base + c % 5 * step; }

// Widths of the printable characters, all different from their neighbours, none for 'q';
// the spaces 9 and 15 and the hyphens 7 and 14 as wide as theirs.
std::string Table(const std::string& name, int base, int step) {
  std::string pairs = "WIDTHS " + name + "\r\n";
  auto pair = [&](int code, unsigned char as) {
    pairs += " " + std::to_string(code) + ":" + std::to_string(TableWidth(as, base, step));
  };
  for (int code : {7, 14}) pair(code, '-');
  for (int code : {9, 15}) pair(code, ' ');
  for (int c = 32; c < 127; ++c) {
    if (c % 10 == 0) pairs += "\r\n";
    if (c != 'q') pair(c, static_cast<unsigned char>(c));
  }
  return pairs + "\r\nEND_WIDTHS\r\n";
}

std::string Typeface(const std::string& flags, const std::string& font) {
  return "TYPEFACE T\r\n NAME \"Face\"\r\n TYPE COURIER\r\n" + flags + " FONT\r\n" + font +
         "  COMMAND X\r\n END_FONT\r\nEND_TYPEFACE\r\n";
}

TEST(HtmlPage, SpecimenCharactersAdvanceByTheirWidths) {
  using Width = std::function<int(unsigned char)>;
  struct Case {
    const char* what;
    std::string source;
    std::vector<std::pair<std::string, Width>> lines;  // style and widths, in page order
  };
  const Width plain = [](unsigned char c) { return TableWidth(c, 20, 9); };
  const Width wide = [](unsigned char c) { return TableWidth(c, 40, 3); };
  const std::string tables = Table("P", 20, 9) + Table("Q", 40, 3);
  const Case cases[] = {
      {"proportional, plain widths only",
       tables + Typeface(" PROPORTIONAL\r\n", "  HEIGHT 240\r\n  WIDTH P\r\n"),
       {{"plain", plain}}},
      {"proportional, a style naming the plain table has no line of its own",
       tables + Typeface(" PROPORTIONAL\r\n",
                         "  HEIGHT 240\r\n  WIDTH P\r\n  WIDTH_BOLD P\r\n  WIDTH_ITALIC Q\r\n"),
       {{"plain", plain}, {"italic", wide}}},
      {"proportional, every style its own",
       tables + Table("R", 5, 1) +
           Typeface(" PROPORTIONAL\r\n",
                    "  HEIGHT 240\r\n  WIDTH P\r\n  WIDTH_BOLD Q\r\n  WIDTH_ITALIC R\r\n"
                    "  WIDTH_BOLD_ITALIC Q\r\n"),
       {{"plain", plain},
        {"bold", wide},
        {"italic", [](unsigned char c) { return TableWidth(c, 5, 1); }},
        {"bold-italic", wide}}},
      {"monospaced",
       Typeface("", "  HEIGHT 240\r\n  WIDTH 12\r\n"),
       {{"plain", [](unsigned char) { return 12; }}}},
      {"monospaced with a bold width",
       Typeface("", "  HEIGHT 240\r\n  WIDTH 12\r\n  WIDTH_BOLD 30\r\n  WIDTH_ITALIC 12\r\n"),
       {{"plain", [](unsigned char) { return 12; }}, {"bold", [](unsigned char) { return 30; }}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Compiled compiled = CompileSource(c.source);
    ASSERT_TRUE(compiled.driver) << compiled.console;
    std::vector<Line> lines = Lines(reader::HtmlPage(reader::ReadDriver(*compiled.driver), "P"));
    ASSERT_EQ(lines.size(), c.lines.size());
    double scale = lines[0].scale;
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      const Width& width = c.lines[i].second;
      EXPECT_EQ(l.style, c.lines[i].first);
      EXPECT_EQ(l.label, "240 " + l.style);
      EXPECT_EQ(l.scale, scale) << "one scale for the whole typeface";
      ASSERT_EQ(l.x.size(), l.text.size()) << l.text;
      EXPECT_EQ(l.text.substr(0, 5), "Face ");
      // Each advance is the width in pixels, and a character left out for want of a width
      // adds its mark's few pixels.
      int gaps = 0;
      for (size_t k = 0; k + 1 < l.x.size(); ++k) {
        double advance = l.x[k + 1] - l.x[k];
        double expected = width(static_cast<unsigned char>(l.text[k])) * l.scale;
        if (std::abs(advance - expected) > 0.11) {
          EXPECT_NEAR(advance, expected + 3, 0.11) << "after '" << l.text[k] << "'";
          ++gaps;
        }
      }
      bool tableLine = width('q') == 0;
      EXPECT_EQ(l.text.find('q') == std::string::npos, tableLine);
      EXPECT_EQ(l.marks, gaps);
      EXPECT_EQ(l.marks > 0, tableLine);
      EXPECT_LE(l.x.back(), 900.05) << "the line fits the page";
    }
  }
}

// A range of sizes is set at its first and last height and a few between; a style naming a
// record that is no width table is told, and its line left out.
TEST(HtmlPage, SpecimenSetsSizesAndTellsBadTables) {
  std::string source =
      Table("P", 20, 9) + Typeface(" PROPORTIONAL\r\n",
                                   "  HEIGHT 120\r\n  HEIGHT_MAX 240\r\n  HEIGHT_DELTA 20\r\n"
                                   "  WIDTH P\r\n  WIDTH_BOLD P\r\n");
  Compiled compiled = CompileSource(source);
  ASSERT_TRUE(compiled.driver) << compiled.console;
  reader::Driver d = reader::ReadDriver(*compiled.driver);
  std::string page = reader::HtmlPage(d, "P");
  std::vector<Line> lines = Lines(page);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines.front().label, "120 plain");
  EXPECT_EQ(lines.back().label, "240 plain");
  EXPECT_NE(page.find("Font 1: 7 sizes, 6 of them set."), std::string::npos);

  // The bold word made to name the typeface record itself.
  d.records[2].typeface.fonts[0].word[format::kFontWidthBold] = 3;
  page = reader::HtmlPage(d, "P");
  EXPECT_EQ(Lines(page).size(), 6u);
  EXPECT_NE(page.find("Font 1, bold widths: record 3 is not a width table."), std::string::npos);
}

}  // namespace
}  // namespace wdc::test
