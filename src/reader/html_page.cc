// The HTML page of a compiled driver: one section for each part, styled inline.
#include "reader/html_page.h"

#include <set>

#include "output/format_names.h"
#include "output/format_rules.h"
#include "output/record_format.h"
#include "reader/html_text.h"
#include "reader/listing.h"
#include "reader/text.h"
#include "reader/width_chart.h"

namespace wdc::reader {
namespace {

using namespace format;

// Long words (field names, commands, file names) may break anywhere, and the grid of a
// translate table shares the window's width: the page is as wide as the window, never wider.
const char kStyle[] =
    "body{font:15px/1.4 sans-serif;margin:2em;color:#222;background:#fff;"
    "overflow-wrap:anywhere}"
    "h1{font-size:1.6em}h2{border-bottom:2px solid #36c;padding-bottom:.2em;margin-top:2em}"
    "table{border-collapse:collapse;margin:.5em 0;max-width:100%}"
    "table.grid{table-layout:fixed;width:100%}"
    "th,td{border:1px solid #bbb;padding:.2em .5em;text-align:left;vertical-align:top}"
    "th{background:#e8eef8}code{font:13px monospace;background:#f4f4f4}"
    ".charts svg{display:block;margin:.3em 0;background:#fafafa;border:1px solid #ddd}"
    ".chart rect{fill:#36c}.chart text{text-anchor:middle;font:12px sans-serif}"
    ".chart text.code{font-size:7px;fill:#888}.chart text.value{font-size:8px;fill:#555}"
    ".grid td{width:3.2em;height:2.6em;font-size:12px;text-align:center}"
    ".grid td.empty{background:#f6f6f6}.grid .from{font-weight:bold;display:block}"
    ".specimen .line{display:flex;align-items:flex-end;gap:.5em;margin:.1em 0}"
    ".specimen .size{flex:0 0 9em;font-size:12px;color:#555}"
    ".specimen svg{background:#fafafa;border-bottom:1px solid #ddd}"
    ".specimen text{white-space:pre;font-family:sans-serif;fill:#222}"
    ".specimen .bold text,.specimen .bold-italic text{font-weight:bold}"
    ".specimen .italic text,.specimen .bold-italic text{font-style:italic}"
    ".specimen path.none{fill:#fff;stroke:#c33;stroke-width:.6}"
    ".problem{color:#a00}.note{color:#666}";

// The argument goes in as markup, so callers escape plain text before they pass it.
std::string Cell(const std::string& html) { return "<td>" + html + "</td>"; }
// Escapes its argument itself, so it takes plain text; text escaped beforehand would show its
// entities on the page. The result is markup, ready for Cell.
std::string Code(const std::string& text) { return "<code>" + HtmlEscape(text) + "</code>"; }
// Headings take their id from here and Link its target, so the two agree as long as both go
// through this function.
std::string Anchor(int record) { return "record-" + Decimal(record); }
// The text is inserted as markup: names must be escaped by the caller. The link leads somewhere
// only if a section with the record's anchor is written.
std::string Link(int record, const std::string& text) {
  return "<a href=\"#" + Anchor(record) + "\">" + text + "</a>";
}

// Bytes are parted by single spaces with none at the ends; an empty string gives an empty result.
std::string HexBytes(const std::string& bytes) {
  std::string hex;
  for (unsigned char b : ByteView(bytes)) {
    if (!hex.empty()) hex += ' ';
    hex += Hex4(b).substr(4);
  }
  return hex;
}

// Each section method appends to out_, so the order of calls in run() is the order on the page.
// The driver is held by reference and must outlive the object.
class Page {
 public:
  // The title is a file name: any bytes, on a page that declares UTF-8.
  Page(const Driver& d, const std::string& title) : d_(d), title_(ValidUtf8(title)) {}

  // Meant for one call per object: the text is moved out at the end, and drawn_ keeps its numbers,
  // so a second run would leave out the tables drawn in the first.
  std::string run() {
    out_ = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
           HtmlEscape(title_) + "</title><style>" + kStyle + "</style></head><body>\n";
    out_ += "<h1>" + HtmlEscape(title_) + "</h1>\n<p>" + Counted(d_.fileSize, "byte") + ", " +
            Counted(d_.records.size(), "record") + ", " + Counted(d_.problems.size(), "problem") +
            ".</p>\n";
    header();
    typefaces();
    // Has to follow typefaces(): it takes whatever is not yet in drawn_ as unused, and called
    // earlier it would list every table under the wrong heading.
    otherTables();
    commands();
    problems();
    out_ += "</body></html>\n";
    // out_ is a member, so a plain return would copy the whole page.
    return std::move(out_);
  }

 private:
  // EscapeBytes comes first, to turn raw bytes into readable text; HtmlEscape then covers the
  // markup characters in that text.
  static std::string nameText(const std::string& name) {
    return "<span class=\"name\">" + HtmlEscape(EscapeBytes(name)) + "</span>";
  }

  // A number that names no typeface stays plain text, since no typeface section carries an anchor
  // for it.
  std::string typefaceRef(uint16_t n) const {
    const Record* r = d_.record(n);
    if (r == nullptr || r->kind != Kind::kTypeface) return "record " + Decimal(n);
    return Link(r->number, HtmlEscape(EscapeBytes(r->typeface.name)));
  }

  void header() {
    out_ += "<h2 id=\"header\">Header and models</h2>\n";
    const Record* h = d_.record(1);
    // Record 1 gets its kind even when its body does not decode in full, so this catches a file
    // without records or a first record that could not be read. The reader then classifies no
    // other record either, and the sections below find nothing to show.
    if (h == nullptr || h->kind != Kind::kHeader) {
      out_ += "<p class=\"problem\">The file holds no readable header record.</p>\n";
      return;
    }
    out_ += "<p>Magic " + Code(EscapeBytes(h->header.magic)) + ", global flags " +
            HtmlEscape(FlagsText(h->header.flags, kGlobalFlagNames)) + ".</p>\n";
    out_ +=
        "<table class=\"models\"><tr><th>Model</th><th>Record</th><th>MIN_X</th>"
        "<th>MIN_Y</th><th>SKIP_X</th><th>SKIP_Y</th><th>Flags</th><th>Typefaces</th></tr>\n";
    // One row for each model record, however many names it has.
    for (const Record& m : d_.records) {
      if (m.kind != Kind::kModel) continue;
      // Several header entries may point to one record; their names are stacked in one cell. The
      // cell stays empty for a record that was taken for a model by its structure while no header
      // entry names it.
      std::string names;
      for (const ModelEntry& e : h->header.models) {
        if (e.record == m.number) names += (names.empty() ? "" : "<br>") + nameText(e.name);
      }
      const ModelBody& b = m.model;
      std::string list;
      for (uint16_t t : b.typefaces) list += (list.empty() ? "" : ", ") + typefaceRef(t);
      out_ += "<tr class=\"model\">" + Cell(names) + Cell(Decimal(m.number)) +
              Cell(Decimal(b.minX)) + Cell(Decimal(b.minY)) + Cell(Decimal(b.skipX)) +
              Cell(Decimal(b.skipY)) + Cell(HtmlEscape(FlagsText(b.flags, kModelFlagNames))) +
              Cell(list) + "</tr>\n";
    }
    // Names whose record is not a model got no row above, so they are listed here. Name and number
    // fill two of the eight columns and the message spans the other six.
    for (const ModelEntry& e : h->header.models) {
      if (d_.kindOf(e.record) == Kind::kModel) continue;
      out_ += "<tr>" + Cell(nameText(e.name)) + Cell(Decimal(e.record)) +
              "<td colspan=\"6\" class=\"problem\">no model record</td></tr>\n";
    }
    out_ += "</table>\n";
  }

  std::string widthCell(const FontEntry& f, size_t w, bool proportional) {
    // The typeface's proportional flag decides what the word means: without it a width to be
    // converted, with it the number of a width table record.
    if (!proportional) return Cell(Decimal(MonospacedWidth(f.word[w])));
    const Record* table = d_.record(f.word[w]);
    if (table == nullptr || table->kind != Kind::kWidths) {
      return "<td class=\"problem\">record " + Decimal(f.word[w]) + "</td>";
    }
    return Cell(Link(table->number, "table " + Decimal(table->number)));
  }

  std::string commandCell(uint16_t command) const {
    const Record* c = d_.commands();
    // The number is an index into the first commands record, counted from 0 with the standard
    // slots included: 22 is the first font command, 23 the second. A number past the end is shown
    // bare, as a problem.
    if (c == nullptr || command >= c->commands.commands.size()) {
      return "<td class=\"problem\">" + Decimal(command) + "</td>";
    }
    return Cell(Decimal(command) + " " + Code(EscapeBytes(c->commands.commands[command])));
  }

  // Besides writing the rows, this collects the width tables they link to, in order of use. A
  // table used twice is listed twice; widthTable drops the repeat.
  void fonts(const TypefaceBody& t, std::vector<int>* tables) {
    bool proportional = (t.flags & kTypefaceProportional) != 0;
    out_ += "<table class=\"fonts\"><tr><th>Font</th>";
    for (const char* name : kFontFieldNames) out_ += "<th>" + std::string(name) + "</th>";
    out_ += "<th>Sizes</th></tr>\n";
    for (size_t i = 0; i < t.fonts.size(); ++i) {
      const FontEntry& f = t.fonts[i];
      out_ += "<tr>" + Cell(Decimal(i + 1));
      // The headings are the field names in word order, so the cells must come in that order too:
      // the number words, the width words, then the command.
      for (size_t w = kFontHeight; w <= kFontWidthScale; ++w) out_ += Cell(Decimal(f.word[w]));
      for (size_t w = kFontWidth; w <= kFontWidthBoldItalic; ++w) {
        out_ += widthCell(f, w, proportional);
        const Record* table = d_.record(f.word[w]);
        // The same test as in widthCell, so each table linked from a row is also handed on for
        // drawing.
        if (proportional && table != nullptr && table->kind == Kind::kWidths) {
          tables->push_back(table->number);
        }
      }
      out_ += commandCell(f.word[kFontCommand]) + Cell(Decimal(FontSizeCount(f))) + "</tr>\n";
    }
    out_ += "</table>\n";
  }

  // A width table is drawn where it is first used; later uses link to it.
  void widthTable(int number, const std::string& usedBy) {
    // insert reports false for a number already present, which ends the call. The record is not
    // checked below: callers must pass the number of a width table.
    if (!drawn_.insert(number).second) return;
    const Record* r = d_.record(number);
    out_ += "<h4 id=\"" + Anchor(number) + "\">Width table, record " + Decimal(number) + usedBy +
            "</h4>\n" + WidthChart(r->widths);
  }

  void typefaces() {
    out_ += "<h2 id=\"typefaces\">Typefaces</h2>\n";
    for (const Record& r : d_.records) {
      if (r.kind != Kind::kTypeface) continue;
      const TypefaceBody& t = r.typeface;
      // Escaped once here, because both the heading and the "used by" texts insert it as markup.
      std::string name = HtmlEscape(EscapeBytes(t.name));
      out_ += "<section class=\"typeface\"><h3 id=\"" + Anchor(r.number) + "\">Typeface " + name +
              " <small>(record " + Decimal(r.number) + ")</small></h3>\n<p>Class " +
              Decimal(t.typefaceClass) +
              (t.typefaceClass < kTypefaceClassCount
                   ? std::string(" ") + TypefaceClassName(t.typefaceClass)
                   : std::string(" (no such class)")) +
              ", flags " + HtmlEscape(FlagsText(t.flags, kTypefaceFlagNames)) + ", " +
              Counted(t.sizeCount, "size") + ", translate table " +
              (t.translate == 0 ? std::string("none") : Link(t.translate, Decimal(t.translate))) +
              ".</p>\n";
      std::vector<int> tables;
      fonts(t, &tables);
      // Drawn after fonts() has closed its table, so the charts stand below it and not inside a
      // row.
      for (int table : tables) widthTable(table, ", used by " + name);
      out_ += TypefaceSpecimen(d_, t);
      if (t.translate != 0) translateTable(t.translate, ", used by " + name);
      out_ += "</section>\n";
    }
  }

  void translateTable(int number, const std::string& usedBy) {
    const Record* r = d_.record(number);
    // The kind is tested before the insert, so a number is marked as drawn only when a table
    // really follows.
    if (r == nullptr || r->kind != Kind::kTranslates || !drawn_.insert(number).second) return;
    out_ += "<h4 id=\"" + Anchor(number) + "\">Translate table, record " + Decimal(number) +
            usedBy + "</h4>\n";
    // One slot for each value of a code byte, so no entry can fall outside.
    std::vector<std::string> to(256);
    for (const TranslateEntry& e : r->translates.entries) {
      std::string& cell = to[e.code];
      // Entries with the same code share a cell, in file order. Code adds its tags even around
      // empty text, so an entry with empty output still counts as filled.
      cell += (cell.empty() ? "" : "<br>") + Code(EscapeBytes(e.output));
    }
    out_ += "<table class=\"grid\">\n";
    for (size_t row = 0; row < 16; ++row) {
      bool any = false;
      for (size_t col = 0; col < 16; ++col) any = any || !to[row * 16 + col].empty();
      // Rows without entries are left out, so position alone does not give the code and each
      // filled cell prints its own: row 4, column 1 is 65.
      if (!any) continue;
      out_ += "<tr>";
      for (size_t col = 0; col < 16; ++col) {
        size_t code = row * 16 + col;
        if (to[code].empty()) {
          out_ += "<td class=\"empty\"></td>";
          continue;
        }
        std::string c = CodePageCharacter(static_cast<uint8_t>(code));
        out_ += "<td data-code=\"" + Decimal(code) + "\"><span class=\"from\">" + Decimal(code) +
                (c.empty() ? "" : " " + HtmlEscape(c)) + "</span>" + to[code] + "</td>";
      }
      out_ += "</tr>\n";
    }
    out_ += "</table>\n";
    if (r->translates.entries.empty()) out_ += "<p class=\"note\">No entries.</p>\n";
  }

  void otherTables() {
    bool any = false;
    for (const Record& r : d_.records) {
      bool table = r.kind == Kind::kWidths || r.kind == Kind::kTranslates;
      // What the typeface sections drew is in drawn_ by now; the rest was used by none of them.
      if (!table || drawn_.count(r.number)) continue;
      // The heading waits for the first such table, so a driver without any gets no empty section.
      if (!any) out_ += "<h2 id=\"tables\">Tables no typeface uses</h2>\n";
      any = true;
      if (r.kind == Kind::kWidths) widthTable(r.number, "");
      if (r.kind == Kind::kTranslates) translateTable(r.number, "");
    }
  }

  void commands() {
    out_ += "<h2 id=\"commands\">Commands</h2>\n";
    for (const Record& r : d_.records) {
      if (r.kind != Kind::kCommands) continue;
      out_ += "<table class=\"commands\" id=\"" + Anchor(r.number) +
              "\"><tr><th>Number</th><th>Command</th><th>Text</th><th>Bytes</th></tr>\n";
      const std::vector<std::string>& all = r.commands.commands;
      for (size_t i = 0; i < all.size(); ++i) {
        bool standard = i < static_cast<size_t>(kStandardCommandSlots);
        // Unset standard slots are skipped, but an empty font command keeps its row, because font
        // entries refer to it by number.
        if (standard && all[i].empty()) continue;
        const char* keyword = standard ? kStandardCommandNames[i] : nullptr;
        // A standard slot without a keyword is called "slot". The name array is read only for
        // standard slots, as it has no entry for font commands.
        std::string name = keyword != nullptr ? keyword : standard ? "slot" : "font command";
        out_ += "<tr>" + Cell(Decimal(i)) + Cell(name) + Cell(Code(EscapeBytes(all[i]))) +
                Cell(Code(HexBytes(all[i]))) + "</tr>\n";
      }
      out_ += "</table>\n";
    }
  }

  void problems() {
    if (d_.problems.empty()) return;
    out_ += "<h2 id=\"problems\">Problems</h2>\n<ul>\n";
    for (const Problem& p : d_.problems) {
      // Record 0 stands for the container, not for a record.
      std::string where = p.record == 0 ? "file" : "record " + Decimal(p.record);
      out_ += "<li class=\"problem\">" + where + ", offset " + Decimal(p.offset) + ": " +
              HtmlEscape(p.text) + "</li>\n";
    }
    out_ += "</ul>\n";
  }

  const Driver& d_;
  std::string title_;
  std::string out_;
  // Numbers of the width and translate tables already on the page. One set serves both, since a
  // record has a single kind; it also keeps an anchor id from appearing twice.
  std::set<int> drawn_;
};

}  // namespace

// A new Page for each call starts with an empty drawn_, so pages do not affect one another.
std::string HtmlPage(const Driver& driver, const std::string& title) {
  return Page(driver, title).run();
}

}  // namespace wdc::reader
