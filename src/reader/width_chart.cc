// Width charts and specimens as inline SVG: bars scaled to the widest character of a table,
// and sample lines whose characters advance by their widths.
#include "reader/width_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "output/format_rules.h"
#include "reader/html_text.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

constexpr size_t kCodesPerRow = 32;
constexpr int kCell = 22;      // pixels per character
constexpr int kBarRoom = 100;  // pixels for the widest bar
constexpr int kTop = 12;       // room for the width above a bar
constexpr int kLabel = 18;     // room for the character under a bar

std::string Label(uint8_t code) {
  std::string c = CodePageCharacter(code);
  return c.empty() || c == " " ? Decimal(code) : HtmlEscape(c);
}

std::string Row(const WidthsBody& w, size_t first, int widest) {
  int width = static_cast<int>(kCodesPerRow) * kCell;
  int height = kTop + kBarRoom + kLabel;
  std::string svg = "<svg class=\"chart\" role=\"img\" width=\"" + Decimal(width) + "\" height=\"" +
                    Decimal(height) + "\" viewBox=\"0 0 " + Decimal(width) + " " + Decimal(height) +
                    "\">";
  for (size_t i = 0; i < kCodesPerRow; ++i) {
    uint8_t code = static_cast<uint8_t>(first + i);
    int value = w.widths[code];
    int x = static_cast<int>(i) * kCell;
    int mid = x + kCell / 2;
    std::string label = Label(code);
    bool small = label.size() > 2 && CodePageCharacter(code).empty();
    svg += "<text class=\"" + std::string(small ? "code" : "char") + "\" x=\"" + Decimal(mid) +
           "\" y=\"" + Decimal(height - 4) + "\">" + label + "</text>";
    if (value == 0) continue;
    int bar = std::max(1, value * kBarRoom / widest);
    int y = kTop + kBarRoom - bar;
    svg += "<rect data-code=\"" + Decimal(code) + "\" data-width=\"" + Decimal(value) + "\" x=\"" +
           Decimal(x + 3) + "\" y=\"" + Decimal(y) + "\" width=\"" + Decimal(kCell - 6) +
           "\" height=\"" + Decimal(bar) + "\"><title>" + Decimal(code) + " " + label + ": " +
           Decimal(value) + "</title></rect>";
    svg += "<text class=\"value\" x=\"" + Decimal(mid) + "\" y=\"" + Decimal(y - 2) + "\">" +
           Decimal(value) + "</text>";
  }
  return svg + "</svg>\n";
}

// The specimen's sample follows the typeface's own name: digits, a pangram, and punctuation
// that the page must escape.
const char kSample[] = " 0123456789 Sphinx of black quartz, judge my vow! & <$%@>";
constexpr double kLineRoom = 900;    // pixels for the widest line, beside its label
constexpr double kWidestBox = 48;    // pixels for the widest character at most
constexpr double kMarkPixels = 3;    // the advance of a character without a width
constexpr uint16_t kSizesShown = 6;  // sizes of one font entry set at most
constexpr int kExtraLines = 24;      // lines of one typeface beyond the first size of each font

struct Style {
  size_t word;
  const char* name;
};
constexpr Style kStyles[] = {{format::kFontWidth, "plain"},
                             {format::kFontWidthBold, "bold"},
                             {format::kFontWidthItalic, "italic"},
                             {format::kFontWidthBoldItalic, "bold-italic"}};

// The widths one style of a font gives each byte value: its table, or its fixed width.
struct Widths {
  const Style* style = nullptr;
  const WidthsBody* table = nullptr;
  int fixed = 0;
  uint16_t record = 0;  // the record the word names, for a proportional font
  int of(uint8_t code) const { return table != nullptr ? table->widths[code] : fixed; }
};

// Tenths of a pixel at most, and no trailing ".0".
std::string Pixels(double v) {
  long tenths = std::lround(v * 10);
  std::string out = Decimal(tenths / 10);
  if (tenths % 10 != 0) out += "." + Decimal(tenths % 10);
  return out;
}

class Specimen {
 public:
  Specimen(const Driver& d, const TypefaceBody& t)
      : d_(d), t_(t), proportional_((t.flags & format::kTypefaceProportional) != 0) {
    sample_ = t.name + kSample;
  }

  std::string run() {
    if (t_.fonts.empty()) return "";
    std::vector<std::vector<Widths>> fonts;
    std::vector<std::vector<std::string>> problems(t_.fonts.size());
    for (size_t i = 0; i < t_.fonts.size(); ++i) fonts.push_back(styles(t_.fonts[i], &problems[i]));
    scale_ = scaleFor(fonts);
    out_ = "<div class=\"specimen\">\n<h4>Specimen</h4>\n";
    int extra = kExtraLines;
    for (size_t i = 0; i < t_.fonts.size(); ++i) font(i, fonts[i], problems[i], &extra);
    return out_ + "</div>\n";
  }

 private:
  // The plain widths, and each style whose word differs from the plain one. A proportional
  // style naming no width table is told as a problem and left out.
  std::vector<Widths> styles(const FontEntry& f, std::vector<std::string>* problems) const {
    std::vector<Widths> all;
    for (const Style& s : kStyles) {
      uint16_t word = f.word[s.word];
      if (s.word != format::kFontWidth) {
        uint16_t plain = f.word[format::kFontWidth];
        bool same = proportional_ ? word == plain
                                  : format::MonospacedWidth(word) == format::MonospacedWidth(plain);
        if (same) continue;
      }
      Widths w{.style = &s, .record = word};
      if (!proportional_) {
        w.fixed = format::MonospacedWidth(word);
      } else {
        const Record* r = d_.record(word);
        if (r == nullptr || r->kind != Kind::kWidths) {
          problems->push_back(std::string(s.name) + " widths: record " + Decimal(word) +
                              " is not a width table");
          continue;
        }
        w.table = &r->widths;
      }
      all.push_back(w);
    }
    return all;
  }

  // One scale for all lines of the typeface: the widest line fits the room, marks included,
  // and no character is wider than a box may be.
  double scaleFor(const std::vector<std::vector<Widths>>& fonts) const {
    double scale = 0;
    for (const std::vector<Widths>& font : fonts) {
      for (const Widths& w : font) {
        int units = 0, widest = 0, marks = 0;
        for (unsigned char c : ByteView(sample_)) {
          units += w.of(c);
          widest = std::max(widest, w.of(c));
          marks += w.of(c) == 0;
        }
        if (units == 0) continue;
        double fit = std::min((kLineRoom - kMarkPixels * marks) / units, kWidestBox / widest);
        scale = scale == 0 ? fit : std::min(scale, fit);
      }
    }
    return scale == 0 ? 1 : scale;
  }

  void font(size_t i, const std::vector<Widths>& styles, const std::vector<std::string>& problems,
            int* extra) {
    const FontEntry& f = t_.fonts[i];
    uint16_t count = FontSizeCount(f);
    int perSize = std::max<int>(1, static_cast<int>(styles.size()));
    int more = std::min({count - 1, kSizesShown - 1, *extra / perSize});
    *extra -= more * perSize;
    int shown = more + 1;
    out_ += "<p class=\"note\">Font " + Decimal(i + 1) + ": " + Counted(count, "size");
    if (shown < count) out_ += ", " + Decimal(shown) + " of them set";
    out_ += ".</p>\n";
    for (const std::string& p : problems) {
      out_ += "<p class=\"problem\">Font " + Decimal(i + 1) + ", " + HtmlEscape(p) + ".</p>\n";
    }
    for (int k = 0; k < shown; ++k) {
      // Spread over the range, the first and the last size among them.
      long step = shown == 1 ? 0 : static_cast<long>(k) * (count - 1) / (shown - 1);
      long height = f.word[format::kFontHeight] + step * f.word[format::kFontHeightDelta];
      for (const Widths& w : styles) line(i, height, w);
    }
  }

  void line(size_t font, long height, const Widths& w) {
    // The glyphs are drawn about as wide as their boxes, whatever the height: the widths are
    // what the line shows, the height is its label.
    int units = 0, present = 0;
    for (unsigned char c : ByteView(sample_)) {
      units += w.of(c);
      present += w.of(c) != 0;
    }
    double mean = present == 0 ? 0 : units * scale_ / present;
    double size = std::clamp(1.8 * mean, 6.0, 40.0);
    double tall = std::ceil(size * 1.3) + 4;
    std::string xs, text, marks;
    double pixels = 0;
    units = 0;
    for (unsigned char c : ByteView(sample_)) {
      int width = w.of(c);
      double x = units * scale_ + pixels;
      if (width == 0) {
        marks += "M" + Pixels(x) + " 2h2v" + Pixels(tall - 4) + "h-2z";
        pixels += kMarkPixels;
        continue;
      }
      xs += (xs.empty() ? "" : " ") + Pixels(x);
      std::string shown = CodePageCharacter(c);
      text += shown.empty() ? "\xEF\xBF\xBD" : HtmlEscape(shown);
      units += width;
    }
    double wide = units * scale_ + pixels;
    std::string source = w.table != nullptr ? " data-table=\"" + Decimal(w.record) + "\""
                                            : " data-fixed=\"" + Decimal(w.fixed) + "\"";
    out_ += "<div class=\"line\"><span class=\"size\">" + Decimal(height) + " " + w.style->name +
            "</span><svg class=\"specimen " + w.style->name + "\" data-font=\"" +
            Decimal(font + 1) + "\"" + source + " data-scale=\"" + Decimal(scale_) + "\" width=\"" +
            Pixels(std::max(wide, 1.0)) + "\" height=\"" + Pixels(tall) + "\">";
    if (!text.empty()) {
      out_ += "<text x=\"" + xs + "\" y=\"" + Pixels(tall - 2 - size * 0.25) + "\" font-size=\"" +
              Pixels(size) + "\">" + text + "</text>";
    }
    if (!marks.empty()) out_ += "<path class=\"none\" d=\"" + marks + "\"/>";
    out_ += "</svg></div>\n";
  }

  const Driver& d_;
  const TypefaceBody& t_;
  bool proportional_;
  std::string sample_;
  double scale_ = 1;
  std::string out_;
};

}  // namespace

std::string WidthChart(const WidthsBody& w) {
  int widest = *std::max_element(w.widths.begin(), w.widths.end());
  if (widest == 0) return "<p class=\"note\">No character has a width.</p>\n";
  std::string out = "<div class=\"charts\">\n";
  for (size_t first = 0; first < w.widths.size(); first += kCodesPerRow) {
    bool any = std::any_of(w.widths.begin() + static_cast<std::ptrdiff_t>(first),
                           w.widths.begin() + static_cast<std::ptrdiff_t>(first + kCodesPerRow),
                           [](uint8_t v) { return v != 0; });
    if (any) out += Row(w, first, widest);
  }
  return out + "</div>\n";
}

std::string TypefaceSpecimen(const Driver& driver, const TypefaceBody& typeface) {
  return Specimen(driver, typeface).run();
}

}  // namespace wdc::reader
