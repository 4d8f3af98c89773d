// Builds the benchmark sources in memory, line by line, every line well within the limits.
#include "sources.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace wdc::bench {
namespace {

constexpr const char* kEol = "\r\n";

void Line(std::string& out, const std::string& text) {
  out += text;
  out += kEol;
}

void Commands(std::string& out) {
  Line(out, "! Printer commands");
  Line(out, "COMMANDS");
  Line(out, "  RESET <27>E");
  Line(out, "  FORM_LENGTH <27>&l66P");
  Line(out, "  BOLD_ON \"<27>(s3B\"");
  Line(out, "  BOLD_OFF \"<27>(s0B\"");
  Line(out, "  ITALIC_ON \"<27>(s1S\"");
  Line(out, "  ITALIC_OFF \"<27>(s0S\"");
  Line(out, "  UNDERLINE_ON <27>&d0D");
  Line(out, "  UNDERLINE_OFF <27>&d@");
  Line(out, "  NEW_PAGE <12>");
  Line(out, "  CARRIAGE_RETURN <13>");
  Line(out, "  MOVE_RIGHT_PREFIX <27>*p");
  Line(out, "  MOVE_RIGHT_SUFFIX X");
  Line(out, "  LANDSCAPE <27>&l1O");
  Line(out, "  USE_DYL");
  Line(out, "  FLAGS 10");
  Line(out, "END_COMMANDS");
}

// Real widths for the bytes 7 to 126, consistent with the checks of the block: 7 and 14
// as wide as the hyphen, 9 and 15 as wide as the space.
void RealWidths(std::string& out, int seed) {
  auto width = [seed](int b) { return 8 + (b * 7 + seed) % 23; };
  std::string line;
  auto pair = [&](int b, int w) {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%d:%d", b, w);
    if (line.size() + 1 + std::string(buf).size() > 120) {
      Line(out, line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += buf;
  };
  pair(7, width(45));
  pair(14, width(45));
  pair(9, width(32));
  pair(15, width(32));
  for (int b = 32; b <= 126; ++b) pair(b, width(b));
  Line(out, line);
}

// One filler line of a WIDTHS block. Pairs name only bytes 128 to 255 with width 0, which
// leaves them without a width, so they may come again in any later line.
std::string WidthsFiller(unsigned n) {
  std::string line;
  switch (n % 8) {
    case 0:
    case 3:
    case 6: {
      int first = 128 + static_cast<int>(n * 37 % 128);
      for (int i = 0; i < 36; ++i) {
        line += std::to_string(128 + (first - 128 + i) % 128);
        line += ":0 ";
      }
      break;
    }
    case 1:
      line = "! bytes above 127 stay without a width in this table; the pairs below say so";
      break;
    case 2:
      line = " 200 : 0\t201: 0  202 :0   203:0 204:0 205:0 206:0 207:0 ! spaced and tabbed pairs";
      break;
    case 4:
      line = "";
      break;
    case 5:
      line = "    ! an indented comment line with \"quotes\" after the mark";
      break;
    case 7:
      line = "  \t   ";
      break;
  }
  return line;
}

// One filler line of a TRANSLATES block: no pairs, since a table holds at most 1022 bytes.
std::string TranslatesFiller(unsigned n) {
  switch (n % 5) {
    case 0:
      return "! the codes above 127 are sent as plain letters or as a letter with an accent";
    case 1:
      return "";
    case 2:
      return "\t! a tabbed comment";
    case 3:
      return "   ";
    default:
      return "! ------------------------------------------------------------------------";
  }
}

void Translations(std::string& out) {
  std::string line;
  for (int code = 128; code < 192; ++code) {
    line += std::to_string(code) + ":" + std::to_string(65 + code % 26) + " ";
    if (code % 16 == 15) {
      Line(out, line);
      line.clear();
    }
  }
  for (int code = 192; code < 256; ++code) {
    line += std::to_string(code) + ":\"" + static_cast<char>('a' + code % 26) + "<8>'\" ";
    if (code % 8 == 7) {
      // No trailing comment here: after a double quote a "!" would stay on the line.
      Line(out, line);
      line.clear();
    }
  }
}

std::string Name(const char* prefix, int n) {
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%s%02d", prefix, n);
  return buf;
}

void Typeface(std::string& out, int n, const std::string& widths, const std::string& table) {
  Line(out, "TYPEFACE " + Name("TF", n));
  Line(out, "  NAME \"Generated " + std::to_string(n) + "\"");
  Line(out, "  TYPE TIMES_ROMAN");
  Line(out, "  PROPORTIONAL");
  Line(out, "  SERIF");
  Line(out, "  TRANSLATE " + table);
  Line(out, "  FONT");
  Line(out, "    HEIGHT 80");
  Line(out, "    HEIGHT_MAX 240");
  Line(out, "    HEIGHT_DELTA 20");
  Line(out, "    WIDTH " + widths);
  Line(out, "    COMMAND \"<27>(s" + std::to_string(n) + "T\"");
  Line(out, "  FONT");
  Line(out, "    HEIGHT 300");
  Line(out, "    WIDTH " + widths);
  Line(out, "    WIDTH_BOLD " + widths);
  Line(out, "    COMMAND \"<27>(s" + std::to_string(n) + "T<27>(s3B\"");
  Line(out, "  END_FONT");
  Line(out, "END_TYPEFACE");
}

void Model(std::string& out, int typefaces) {
  Line(out, "MODEL");
  Line(out, "  NAME \"Generated printer\"");
  Line(out, "  NAME \"Generated printer II\"");
  Line(out, "  MIN_X 300");
  Line(out, "  MIN_Y 300");
  Line(out, "  LANDSCAPE_AVAILABLE");
  std::string list;
  for (int n = 1; n <= typefaces; ++n) list += (n > 1 ? "," : "") + Name("TF", n);
  Line(out, "  TYPEFACE " + list);
  Line(out, "END_MODEL");
}

// A WIDTHS block of about `budget` bytes.
void WidthsBlock(std::string& out, int n, size_t budget) {
  size_t start = out.size();
  Line(out, "WIDTHS " + Name("W", n));
  RealWidths(out, n);
  for (unsigned i = 0; out.size() - start < budget; ++i)
    Line(out, WidthsFiller(i + static_cast<unsigned>(n)));
  Line(out, "END_WIDTHS");
}

// A TRANSLATES block of about `budget` bytes.
void TranslatesBlock(std::string& out, int n, size_t budget) {
  size_t start = out.size();
  Line(out, "TRANSLATES " + Name("T", n));
  Translations(out);
  for (unsigned i = 0; out.size() - start < budget; ++i)
    Line(out, TranslatesFiller(i + static_cast<unsigned>(n)));
  Line(out, "END_TRANSLATES");
}

std::string Driver(int tables, int typefaces, size_t bytes) {
  std::string out;
  out.reserve(bytes + (1 << 16));
  Line(out, "! Generated printer driver");
  // What lint would say of the traps the source sets on purpose: its unquoted commands, its
  // flag bits, its lines of width-0 pairs and the tables no typeface uses.
  Line(out, "! wdr-lint: disable-file=unquoted-folded,undefined-flag,zero-width,unused-block");
  Line(out, "");
  Commands(out);
  size_t fixed = 4096 + static_cast<size_t>(tables) * 2 * 1800;
  size_t budget = bytes > fixed ? (bytes - fixed) / (2 * static_cast<size_t>(tables)) : 0;
  for (int n = 1; n <= tables; ++n) {
    Line(out, "");
    Line(out, "! Width table " + std::to_string(n));
    WidthsBlock(out, n, budget);
    Line(out, "");
    TranslatesBlock(out, n, budget);
  }
  for (int n = 1; n <= typefaces; ++n) {
    Typeface(out, n, Name("W", (n - 1) % tables + 1), Name("T", (n - 1) % tables + 1));
  }
  Model(out, typefaces);
  // Top up with comment lines after the last block.
  while (out.size() < bytes) Line(out, TranslatesFiller(static_cast<unsigned>(out.size())));
  return out;
}

}  // namespace

std::string SmallDriver() { return Driver(2, 2, 0); }

// 1 commands block, 44 width tables, 44 translate tables, 4 typefaces and 1 model: 94
// blocks, below the limit of 99 records besides the header.
std::string LargeDriver(size_t bytes) { return Driver(44, 4, bytes); }

std::vector<ExampleDriver> ExampleDrivers(const char* folder) {
  std::vector<ExampleDriver> examples;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".wd") examples.push_back({entry.path(), ""});
  }
  std::sort(examples.begin(), examples.end(),
            [](const ExampleDriver& a, const ExampleDriver& b) { return a.path < b.path; });
  for (ExampleDriver& example : examples) {
    std::ifstream in(example.path, std::ios::binary);
    example.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (examples.empty()) std::fprintf(stderr, "no example drivers in %s\n", folder);
  return examples;
}

}  // namespace wdc::bench
