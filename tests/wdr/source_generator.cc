// Valid driver sources from a seed: random blocks in random order, forward references,
// bytes that need escapes, quotes or backslashes, and the orders of lines that matter.
#include "source_generator.h"

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "base/chars.h"
#include "reader/driver_image.h"

namespace wdc::test {
namespace {

using Bytes = std::string;

// Half of the draws in anyByte come from this table. It has no terminator, so sizeof gives the
// number of entries.
const unsigned char kTricky[] = {'<',  '>', '!',  '"',  '\\', ' ',  '\t', 'a',  'z',  'A',
                                 '0',  '9', 0x0D, 0x0A, 0x1A, 0x00, 0xFF, 0x82, 0x81, 0xB5,
                                 0x1B, '-', '+',  ',',  ':',  0x7F, 0xE9, 0x99, 0xFE, 0xF7};
const char kPlain[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_#$%&*+-./:;=?@";

// One object makes one source: run() first plans the blocks, then the block methods append to out_
// while drawing from rng_. Nothing is reset, so a second run() would add to the text and plan of
// the first.
class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  std::string run() {
    // All names are fixed before any text is written, which lets a typeface or a model refer to a
    // block that comes later in the source.
    planBlocks();
    for (size_t i = 0; i < kinds_.size(); ++i) {
      if (chance(20)) comment();
      if (chance(20)) line("");
      switch (kinds_[i]) {
        case 'C':
          commands();
          break;
        case 'W':
          widths(names_[i]);
          break;
        case 'X':
          translates(names_[i]);
          break;
        case 'T':
          typeface(names_[i]);
          break;
        case 'M':
          model();
          break;
      }
    }
    return out_;
  }

 private:
  // n must be at least 1, since both bounds are inclusive; pick therefore needs a vector that is
  // not empty.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(below(static_cast<int>(v.size())))];
  }

  void line(const std::string& text) { out_ += text + (chance(90) ? "\r\n" : "\n"); }
  void comment() {
    line(std::string(static_cast<size_t>(below(3)), ' ') + "! generated \"text\" <27> here");
  }

  unsigned char anyByte() {
    if (chance(50)) return kTricky[below(sizeof(kTricky))];
    return static_cast<unsigned char>(below(256));
  }
  Bytes randomBytes(int maxLength) {
    Bytes b;
    for (int n = below(maxLength + 1); n > 0; --n) b += static_cast<char>(anyByte());
    return b;
  }

  // One byte escape, in one of the spellings that give the byte.
  std::string escape(unsigned char b) {
    // Five draws, with the plain decimal form taking two of them. For 200 the others are <0200>,
    // <+200> and <-56>; 255 also has <> and <-1>; up to 128 the third case falls back to plain
    // decimal.
    switch (below(5)) {
      case 0:
        return "<0" + std::to_string(b) + ">";
      case 1:
        return "<+" + std::to_string(b) + ">";
      case 2:
        if (b == 255) return chance(50) ? "<>" : "<-1>";
        if (b > 128) return "<-" + std::to_string(256 - b) + ">";
        return "<" + std::to_string(b) + ">";
      default:
        return "<" + std::to_string(b) + ">";
    }
  }

  static bool PlainByte(unsigned char b) {
    for (const char* p = kPlain; *p != 0; ++p) {
      if (static_cast<unsigned char>(*p) == b) return true;
    }
    return false;
  }

  // An argument whose escapes are decoded: unquoted with escapes for everything a word
  // cannot hold, or quoted with backslashes.
  std::string escapedArgument(const Bytes& bytes) {
    std::string s;
    // Empty bytes go to the quoted form, because unquoted they would leave no argument at all.
    if (!bytes.empty() && chance(40)) {
      for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        bool literal = PlainByte(b) && !chance(15);
        if (literal) {
          // 'A' (65) may be written as 'a' (97). A real lower-case byte is not in kPlain and gets
          // escaped, so a bare lower-case letter here always stands for a capital.
          const bool lower = b >= 'A' && b <= 'Z' && chance(30);
          s += static_cast<char>(lower ? b + 32 : b);
        } else {
          s += escape(b);
        }
      }
      return s;
    }
    s = "\"";
    for (char byte : bytes) {
      const auto b = static_cast<unsigned char>(byte);
      // These five bytes are escaped even within quotes; the others are escaped 15 times in a
      // hundred, just to vary the spelling.
      if (b == 0 || b == 0x0A || b == 0x0D || b == 0x1A || b == '<' || chance(15)) {
        s += escape(b);
      } else {
        if (b == '"' || b == '\\') s += '\\';
        s += static_cast<char>(b);
      }
    }
    return s + "\"";
  }

  // A name: plain capitals and digits, or any byte a quoted argument keeps (no comma, so
  // that it may stand in a typeface list, and no digit first, so that WIDTH takes it).
  Bytes newName(int maxLength) {
    for (;;) {
      Bytes b;
      int n = 1 + below(maxLength);
      bool plain = chance(60);
      for (int i = 0; i < n; ++i) {
        unsigned char c =
            plain ? static_cast<unsigned char>(kPlain[below(sizeof(kPlain) - 1)]) : anyByte();
        // nameArgument writes no escapes, so bytes that would need one are replaced here instead
        // of being encoded.
        if (c == 0 || c == 0x0A || c == 0x0D || c == 0x1A || c == ',') c = 'Q';
        b += static_cast<char>(c);
      }
      // A typeface list drops the blanks in front of its first name.
      if ((b[0] >= '0' && b[0] <= '9') || isBlank(static_cast<unsigned char>(b[0]))) b[0] = 'N';
      // Uniqueness is tested after the replacements: "5" becomes "N", and if that is taken another
      // name is drawn. used_ spans widths, translations and typefaces alike.
      if (used_.insert(b).second) return b;
    }
  }
  // Unlike newName, this may return an empty or repeated name, with commas, digits or blanks in
  // any place.
  Bytes displayName(int maxLength) {
    Bytes b = randomBytes(maxLength);
    for (char& c : b) {
      if (c == 0 || c == 0x0A || c == 0x0D || c == 0x1A) c = 'q';
    }
    return b;
  }
  // A name as an argument taken as it stands.
  std::string nameArgument(const Bytes& name) {
    // An empty name must be quoted to be an argument. Capitals turn to lower case only in the
    // unquoted form; quoted bytes are kept exact.
    bool plain = !name.empty();
    for (char c : name) plain = plain && PlainByte(static_cast<unsigned char>(c));
    if (plain && chance(70)) {
      std::string s = name;
      if (chance(30)) {
        for (char& c : s) {
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
      }
      return s;
    }
    std::string s = "\"";
    for (char c : name) {
      if (c == '"' || c == '\\') s += '\\';
      s += c;
    }
    return s + "\"";
  }

  void planBlocks() {
    int blocks = below(14);
    const char kKinds[] = "CWXTTMMW";
    for (int i = 0; i < blocks; ++i) kinds_.push_back(kKinds[below(8)]);
    bool emptyUsed = false;
    for (char k : kinds_) {
      Bytes name;
      if (k == 'W' || k == 'X' || k == 'T') {
        // At most one block has the empty name, so names stay unique; newName itself never returns
        // an empty one.
        if (!emptyUsed && chance(5)) {
          emptyUsed = true;
          used_.insert("");
        } else {
          name = newName(12);
        }
        symbols_.push_back(name);
      }
      names_.push_back(name);
    }
  }

  void commands() {
    line(chance(80) ? "COMMANDS" : "commands ignored");
    std::vector<std::string> body;
    for (int n = below(9); n > 0; --n) {
      // The bound must equal the number of entries in kSlots. A slot may be drawn more than once.
      int slot = below(21);
      static const char* const kSlots[] = {
          "RESET",        "FORM_LENGTH",       "PREAMBLE",       "POSTAMBLE",
          "UNDERLINE_ON", "UNDERLINE_OFF",     "BOLD_ON",        "BOLD_OFF",
          "ITALIC_ON",    "ITALIC_OFF",        "SUPERSCRIPT_ON", "SUPERSCRIPT_OFF",
          "SUBSCRIPT_ON", "SUBSCRIPT_OFF",     "NEW_PAGE",       "CARRIAGE_RETURN",
          "MOVE_DOWN",    "MOVE_RIGHT_PREFIX", "MOVE_RIGHT",     "MOVE_RIGHT_SUFFIX",
          "LANDSCAPE"};
      // The longest spelling of a byte takes six characters, as in <+255>, so 24 bytes plus the
      // longest slot name, quotes and indent come to 166 and stay under 256.
      body.push_back(std::string(kSlots[slot]) + " " + escapedArgument(randomBytes(24)));
    }
    if (chance(20)) body.push_back("USE_DYL");
    if (chance(20)) body.push_back("HP_PCL_COMPATIBLE");
    if (chance(20)) body.push_back("FLAGS " + hex(below(0x10000)));
    std::shuffle(body.begin(), body.end(), rng_);
    for (const std::string& s : body) line("  " + s);
    line("END_COMMANDS");
  }

  std::string hex(int v) {
    char text[8];
    std::snprintf(text, sizeof(text), chance(50) ? "%X" : "%x", v);
    return text;
  }

  void widths(const Bytes& name) {
    line("WIDTHS " + nameArgument(name));
    int w[256] = {};
    for (int n = below(40); n > 0; --n) w[below(256)] = 1 + below(255);
    int hyphen = chance(50) ? 0 : 1 + below(255), space = chance(50) ? 0 : 1 + below(255);
    // The codes in each group share one width, overwriting what the loop above drew; 0 drops all
    // three from the output, since zero entries are not listed.
    w[7] = w[14] = w[45] = hyphen;
    w[9] = w[15] = w[32] = space;
    std::vector<int> order;
    for (int i = 0; i < 256; ++i) {
      if (w[i] != 0) order.push_back(i);
    }
    std::shuffle(order.begin(), order.end(), rng_);
    std::string pairs;
    for (int i : order) {
      pairs += (pairs.empty() ? "" : " ") + std::to_string(i) + (chance(10) ? " : " : ":") +
               std::to_string(w[i]);
      if (pairs.size() > 60) {
        line("  " + pairs);
        pairs.clear();
      }
    }
    if (!pairs.empty()) line("  " + pairs);
    line("END_WIDTHS");
  }

  void translates(const Bytes& name) {
    line("TRANSLATES " + nameArgument(name));
    std::string pairs;
    for (int n = below(12); n > 0; --n) {
      std::string pair = std::to_string(below(256)) + ":";
      if (chance(40)) {
        pair += (chance(20) ? " " : "") + std::to_string(below(256));
      } else {
        pair += "\"";
        for (char byte : randomBytes(16)) {
          const auto b = static_cast<unsigned char>(byte);
          // A quote is escaped here, not given a backslash as in escapedArgument, and a backslash
          // stands unchanged.
          if (b == 0 || b == 0x0A || b == 0x0D || b == 0x1A || b == '<' || b == '"' || chance(10)) {
            pair += escape(b);
          } else {
            pair += static_cast<char>(b);
          }
        }
        pair += "\"";
      }
      pairs += (pairs.empty() ? "" : " ") + pair;
      if (pairs.size() > 60) {
        line("  " + pairs);
        pairs.clear();
      }
    }
    if (!pairs.empty()) line("  " + pairs);
    line("END_TRANSLATES");
  }

  // Only typeface blocks lead here, and a typeface has its own name in symbols_ since planBlocks,
  // so pick finds at least one.
  std::string symbolArgument() { return nameArgument(pick(symbols_)); }

  // A command is unique across all fonts of the source, not just within its typeface; the empty
  // one can thus occur only once.
  Bytes newCommand() {
    for (;;) {
      Bytes b = randomBytes(6);
      if (commands_.insert(b).second) return b;
    }
  }

  std::vector<std::string> fontBody(bool tables) {
    std::vector<std::string> body;
    body.push_back("HEIGHT " + std::to_string(below(2000)));
    if (chance(40)) body.push_back("HEIGHT_MAX " + std::to_string(below(3000)));
    if (chance(40)) body.push_back("HEIGHT_DELTA " + std::to_string(below(100)));
    if (chance(40)) body.push_back("WIDTH_SCALE " + std::to_string(below(4)));
    const char* const kWidths[] = {"WIDTH", "WIDTH_BOLD", "WIDTH_ITALIC", "WIDTH_BOLD_ITALIC"};
    for (int i = 0; i < 4; ++i) {
      if (i > 0 && chance(60)) continue;
      body.push_back(std::string(kWidths[i]) + " " +
                     (tables ? symbolArgument() : std::to_string(below(400))));
    }
    body.push_back("COMMAND " + escapedArgument(newCommand()));
    std::shuffle(body.begin(), body.end(), rng_);
    return body;
  }

  // Runs of FONT blocks; a SCALED typeface keeps every block in a run of its own.
  void fontRuns(int blocks, bool tables, bool scaled) {
    while (blocks > 0) {
      // With three blocks, a first run of two writes FONT, FONT, END_FONT, and the last block then
      // gets its own END_FONT.
      int run = scaled ? 1 : 1 + below(blocks);
      blocks -= run;
      for (int i = 0; i < run; ++i) {
        line("  FONT");
        for (const std::string& s : fontBody(tables)) line("    " + s);
      }
      line("  END_FONT");
    }
  }

  void typeface(const Bytes& name) {
    line("TYPEFACE " + nameArgument(name));
    std::vector<std::string> head;
    head.push_back("NAME " + nameArgument(displayName(20)));
    std::string type = wdc::reader::TypefaceClassName(below(64));
    if (chance(20)) std::transform(type.begin(), type.end(), type.begin(), ::tolower);
    head.push_back("TYPE " + type);
    if (chance(30)) head.push_back("SERIF");
    if (chance(20)) head.push_back("MULTIPLE_WIDTH_TABLES");
    // The two low bits are cleared here, unlike in the other FLAGS lines: ABCF becomes ABCC.
    if (chance(20)) head.push_back("FLAGS " + hex(below(0x10000) & ~0x0003));
    if (chance(40)) head.push_back("TRANSLATE " + symbolArgument());
    std::shuffle(head.begin(), head.end(), rng_);
    for (const std::string& s : head) line("  " + s);

    int mode = below(3);  // monospaced, proportional, monospaced runs and then proportional
    bool scaled = chance(30);
    if (mode == 1) {
      line("  PROPORTIONAL");
      if (scaled) line("  SCALED");
    }
    // Fonts before PROPORTIONAL carry numeric widths and those after it name a symbol. scaled is
    // passed as false because SCALED, if present, comes only after these runs.
    if (mode != 1) fontRuns(1 + below(3), false, false);
    if (mode == 0 && scaled) line("  SCALED");
    if (mode == 0 && chance(20)) line("  PROPORTIONAL");
    if (mode == 2) {
      line("  PROPORTIONAL");
      if (scaled) line("  SCALED");
    }
    if (mode != 0) fontRuns(1 + below(3), true, scaled);
    line(chance(80) ? "END_TYPEFACE" : "end_typeface");
  }

  void model() {
    // A model needs at least one symbol for its TYPEFACE list, and no further model starts once 36
    // names are out.
    if (symbols_.empty() || modelNames_ >= 36) return;
    line("MODEL");
    std::vector<std::string> body;
    for (int n = 1 + below(3); n > 0; --n) {
      body.push_back("NAME " + nameArgument(displayName(24)));
      ++modelNames_;
    }
    body.push_back("MIN_X " + std::to_string(below(65536)));
    body.push_back("MIN_Y " + std::to_string(below(1000)));
    if (chance(40)) body.push_back("SKIP_X " + std::to_string(below(100)));
    if (chance(40)) body.push_back("SKIP_Y " + std::to_string(below(100)));
    if (chance(30)) body.push_back("LANDSCAPE_AVAILABLE");
    if (chance(30)) body.push_back("MIN_X_IS_DOTS_PER_INCH");
    if (chance(20)) body.push_back("FLAGS " + hex(below(0x10000)));
    Bytes list;
    for (int n = 1 + below(5); n > 0; --n) list += (list.empty() ? "" : ",") + pick(symbols_);
    // The comma is not in kPlain, so a list that holds one is always quoted. newName keeps commas
    // out of the names, so each comma here is a separator.
    body.push_back("TYPEFACE " + nameArgument(list));
    std::shuffle(body.begin(), body.end(), rng_);
    for (const std::string& s : body) line("  " + s);
    line("END_MODEL");
  }

  // Every choice comes from this one engine, so adding, removing or reordering a draw changes the
  // sources that existing seeds give.
  std::mt19937 rng_;
  std::string out_;
  std::vector<char> kinds_;
  std::vector<Bytes> names_;
  // Names of the width, translation and typeface blocks in planned order; references pick from it
  // without regard to the kind of block.
  std::vector<Bytes> symbols_;
  std::set<Bytes> used_;
  std::set<Bytes> commands_;
  int modelNames_ = 0;
};

}  // namespace

std::string GenerateSource(uint32_t seed) { return Generator(seed).run(); }

}  // namespace wdc::test
