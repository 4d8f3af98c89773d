// Long string values are found by a scan of the message's structure, decoded, and left in the
// body as "" for the parser; each is put back at its place in the parsed value. A string the
// scan is unsure of (an escape or byte the parser may refuse, a key met twice) stays in the
// body, for the parser to take or refuse.
#include "lsp/message.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace wdc::lsp {
namespace {

using nlohmann::json;

// Strings shorter than this are left to the parser.
constexpr size_t kLong = size_t{64} << 10;

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hexadecimal digits at `p`, or -1.
long Code(std::string_view s, size_t p) {
  if (p + 4 > s.size()) return -1;
  long v = 0;
  for (size_t i = p; i < p + 4; ++i) {
    int h = Hex(s[i]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

// The length of the well-formed UTF-8 sequence at `p`, or 0.
size_t Utf8Length(std::string_view s, size_t p) {
  auto b = [&](size_t i) { return p + i < s.size() ? static_cast<unsigned char>(s[p + i]) : 0u; };
  auto tail = [&](size_t i, unsigned lo, unsigned hi) { return b(i) >= lo && b(i) <= hi; };
  unsigned c = b(0);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return tail(1, 0x80, 0xBF) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    return tail(1, lo, hi) && tail(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return tail(1, lo, hi) && tail(2, 0x80, 0xBF) && tail(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

void PutUtf8(std::string* out, uint32_t code) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Decodes the inside of a string literal into `out` (when not null), and gives its decoded
// length; false for anything the parser would refuse.
bool Decode(std::string_view s, std::string* out, size_t* length) {
  size_t n = 0;
  std::string bytes;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20) return false;
    // A run of plain ASCII is taken at once: a document's text is mostly that.
    auto plain = [](unsigned char b) { return b >= 0x20 && b < 0x80 && b != '\\'; };
    if (plain(c)) {
      size_t j = i + 1;
      while (j < s.size() && plain(static_cast<unsigned char>(s[j]))) ++j;
      if (out != nullptr) out->append(s.data() + i, j - i);
      n += j - i;
      i = j;
      continue;
    }
    if (c != '\\') {
      size_t k = Utf8Length(s, i);
      if (k == 0) return false;
      if (out != nullptr) out->append(s.data() + i, k);
      n += k;
      i += k;
      continue;
    }
    if (i + 1 >= s.size()) return false;
    char e = s[i + 1];
    uint32_t code = 0;
    i += 2;
    switch (e) {
      case '"': code = '"'; break;
      case '\\': code = '\\'; break;
      case '/': code = '/'; break;
      case 'b': code = '\b'; break;
      case 'f': code = '\f'; break;
      case 'n': code = '\n'; break;
      case 'r': code = '\r'; break;
      case 't': code = '\t'; break;
      case 'u': {
        long v = Code(s, i);
        if (v < 0 || (v >= 0xDC00 && v <= 0xDFFF)) return false;
        i += 4;
        code = static_cast<uint32_t>(v);
        if (v >= 0xD800 && v <= 0xDBFF) {
          long low = i + 1 < s.size() && s[i] == '\\' && s[i + 1] == 'u' ? Code(s, i + 2) : -1;
          if (low < 0xDC00 || low > 0xDFFF) return false;
          i += 6;
          code = 0x10000 + ((static_cast<uint32_t>(v) - 0xD800) << 10) +
                 (static_cast<uint32_t>(low) - 0xDC00);
        }
        break;
      }
      default:
        return false;
    }
    bytes.clear();
    PutUtf8(&bytes, code);
    if (out != nullptr) out->append(bytes);
    n += bytes.size();
  }
  *length = n;
  return true;
}

// A long string value: where its literal lies in the body (quotes included) and its place.
struct Found {
  size_t start = 0, end = 0;
  json::json_pointer place;
};

// An array or object the scan is in: the place of its values, and for an object the keys met.
struct Frame {
  bool object = false;
  bool key = false;  // the next string is a key
  size_t index = 0;
  std::vector<std::string> keys;
  json::json_pointer place;
};

// The long string values of `body`, or none when its structure is not plain to the scan.
std::vector<Found> LongStrings(std::string_view body) {
  std::vector<Found> found;
  std::vector<Frame> stack;
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == '{' || c == '[') {
      Frame f;
      f.object = c == '{';
      f.key = f.object;
      if (!stack.empty()) {
        Frame& up = stack.back();
        f.place = up.object ? up.place / (up.keys.empty() ? std::string() : up.keys.back())
                            : up.place / up.index;
      }
      stack.push_back(std::move(f));
    } else if (c == '}' || c == ']') {
      if (stack.empty()) return {};
      stack.pop_back();
    } else if (c == ',') {
      if (stack.empty()) return {};
      if (stack.back().object) stack.back().key = true;
      ++stack.back().index;
    } else if (c == ':') {
      if (stack.empty() || !stack.back().object) return {};
      stack.back().key = false;
    } else if (c == '"') {
      size_t end = i + 1;
      while (end < body.size() && body[end] != '"') end += body[end] == '\\' ? size_t{2} : size_t{1};
      if (end >= body.size()) return {};
      std::string_view inside = body.substr(i + 1, end - i - 1);
      if (!stack.empty() && stack.back().key) {
        // Keys are short: the parser decodes them, and one met twice leaves the body alone.
        json key = json::parse(body.substr(i, end + 1 - i), nullptr, false);
        if (!key.is_string()) return {};
        Frame& f = stack.back();
        for (const std::string& k : f.keys) {
          if (k == key.get_ref<const std::string&>()) return {};
        }
        f.keys.push_back(std::move(key.get_ref<std::string&>()));
      } else if (inside.size() >= kLong && !stack.empty()) {
        Frame& f = stack.back();
        if (f.object && f.keys.empty()) return {};
        found.push_back({i, end + 1, f.object ? f.place / f.keys.back() : f.place / f.index});
      }
      i = end;
    }
  }
  return found;
}

}  // namespace

json ParseMessage(std::string& body) {
  std::vector<Found> found = LongStrings(body);
  std::vector<std::pair<json::json_pointer, std::string>> strings;
  // From the last: taking a literal's inside out of the body leaves those before in place.
  for (auto f = found.rbegin(); f != found.rend(); ++f) {
    std::string_view inside = std::string_view(body).substr(f->start + 1, f->end - f->start - 2);
    size_t length = 0;
    if (!Decode(inside, nullptr, &length)) continue;
    std::string text;
    text.reserve(length);
    Decode(inside, &text, &length);
    strings.emplace_back(f->place, std::move(text));
    body.erase(f->start + 1, inside.size());  // the literal becomes ""
  }
  json message = json::parse(body, nullptr, false);
  std::string().swap(body);
  if (message.is_discarded()) return message;
  for (auto& [place, text] : strings) message.at(place) = std::move(text);
  return message;
}

}  // namespace wdc::lsp
