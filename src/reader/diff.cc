// Field-by-field comparison of two listings; where records sit is compared only when
// nothing they hold differs.
#include "reader/diff.h"

#include <map>

#include "reader/listing.h"

namespace wdc::reader {
namespace {

struct Field {
  std::string path;
  std::string value;
};

void Flatten(const Node& n, const std::string& prefix, bool withLayout, std::vector<Field>& out) {
  for (const Node& c : n.children) {
    if (c.layout && !withLayout) continue;
    if (prefix.empty() && c.key == "problems") continue;
    std::string path = prefix.empty() ? c.key : prefix + " / " + c.key;
    if (!c.value.empty() || c.children.empty()) out.push_back(Field{path, c.value});
    Flatten(c, path, withLayout, out);
  }
}

std::vector<std::string> Compare(const Node& a, const Node& b, bool withLayout) {
  std::vector<Field> fa, fb;
  Flatten(a, "", withLayout, fa);
  Flatten(b, "", withLayout, fb);
  std::map<std::string, const Field*> inB;
  for (const Field& f : fb) inB[f.path] = &f;
  std::map<std::string, bool> inA;
  std::vector<std::string> lines;
  for (const Field& f : fa) {
    inA[f.path] = true;
    auto it = inB.find(f.path);
    if (it == inB.end()) {
      lines.push_back("- " + f.path + (f.value.empty() ? "" : ": " + f.value));
    } else if (it->second->value != f.value) {
      lines.push_back("~ " + f.path + ": " + f.value + " -> " + it->second->value);
    }
  }
  for (const Field& f : fb) {
    if (!inA.count(f.path))
      lines.push_back("+ " + f.path + (f.value.empty() ? "" : ": " + f.value));
  }
  return lines;
}

}  // namespace

std::vector<std::string> DiffDrivers(const Driver& a, const std::vector<uint8_t>& bytesA,
                                     const Driver& b, const std::vector<uint8_t>& bytesB) {
  if (bytesA == bytesB) return {};
  Node la = ListDriver(a), lb = ListDriver(b);
  std::vector<std::string> lines = Compare(la, lb, false);
  if (lines.empty()) lines = Compare(la, lb, true);
  // Bytes that no field shows, such as those behind the zero byte that ends a name.
  for (size_t i = 0; lines.empty() && i < a.records.size() && i < b.records.size(); ++i) {
    const std::vector<uint8_t>& x = a.records[i].bytes;
    const std::vector<uint8_t>& y = b.records[i].bytes;
    for (size_t k = 0; k < x.size() && k < y.size(); ++k) {
      if (x[k] != y[k]) {
        lines.push_back("~ record " + std::to_string(i + 1) + " / byte " + std::to_string(k) +
                        ": " + std::to_string(x[k]) + " -> " + std::to_string(y[k]));
      }
    }
  }
  if (lines.empty()) lines.push_back("~ the files differ in bytes that no field shows");
  return lines;
}

}  // namespace wdc::reader
