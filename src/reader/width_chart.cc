// Width charts as inline SVG: bars scaled to the widest character of the table.
#include "reader/width_chart.h"

#include <algorithm>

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

}  // namespace wdc::reader
