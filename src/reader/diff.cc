// Comparing two drivers thing by thing: matched records field by field, the rest as removed
// or added, and the matched ones whose order changed as moved.
#include "reader/diff.h"

#include <map>
#include <nlohmann/json.hpp>

#include "output/record_format.h"
#include "reader/diff_match.h"
#include "reader/listing.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

using namespace format;

struct Field {
  std::string path;
  std::string parent;
  std::string value;
};

// Fields that the matching itself compares: counts and lists of what is matched elsewhere.
bool ComparedElsewhere(Kind kind, const std::string& key) {
  switch (kind) {
    case Kind::kHeader:
      return key == "models" || key.rfind("model ", 0) == 0;
    case Kind::kCommands:
      return key == "command count" || key.rfind("font command ", 0) == 0;
    case Kind::kModel:
      return key == "typefaces" || key.rfind("typeface ", 0) == 0;
    default:
      return false;
  }
}

void Flatten(const Node& n, const std::string& prefix, std::vector<Field>& out) {
  for (const Node& c : n.children) {
    std::string path = prefix.empty() ? c.key : prefix + " / " + c.key;
    if (!c.value.empty() || c.children.empty()) out.push_back(Field{path, prefix, c.value});
    Flatten(c, path, out);
  }
}

// Every width of a table, zeros included: a width that came or went is a change from or to
// 0, and the widths are what a diff compares, never the differences they are stored as.
void AddWidthFields(const WidthsBody& w, std::vector<Field>& out) {
  for (size_t i = 0; i < w.widths.size(); ++i) {
    out.push_back(Field{"widths / " + Decimal(i), "widths", Decimal(w.widths[i])});
  }
}

std::vector<Field> RecordFields(const Driver& d, const Record& r, const References& refs) {
  if (r.kind == Kind::kWidths) {
    std::vector<Field> fields;
    AddWidthFields(r.widths, fields);
    return fields;
  }
  Node n = RecordNode(d, r, refs);
  Node kept;
  for (Node& c : n.children) {
    if (!ComparedElsewhere(r.kind, c.key)) kept.children.push_back(std::move(c));
  }
  std::vector<Field> fields;
  Flatten(kept, "", fields);
  return fields;
}

std::string Place(int record) { return "record " + Decimal(record); }

std::vector<std::string> FontCommands(const Driver& d) {
  const Record* commands = d.commands();
  if (commands == nullptr) return {};
  const std::vector<std::string>& all = commands->commands.commands;
  return std::vector<std::string>(all.begin() + kFirstFontCommand, all.end());
}

class Differ {
 public:
  Differ(const Driver& a, const Driver& b)
      : a_(a), b_(b), labelsA_(RecordLabels(a)), labelsB_(RecordLabels(b)) {
    match_ = MatchRecords(a, labelsA_, b, labelsB_);
  }

  std::vector<Change> run() {
    References refsA = references(a_, true), refsB = references(b_, false);
    for (const Record& x : a_.records) {
      auto it = match_.aToB.find(x.number);
      if (it == match_.aToB.end()) {
        add(Change::Type::kRemoved, labelA(x.number), "", "", "", Place(x.number), "");
        continue;
      }
      const Record& y = *b_.record(it->second);
      compareFields(labelA(x.number), RecordFields(a_, x, refsA), RecordFields(b_, y, refsB));
      if (x.kind == Kind::kModel && y.kind == Kind::kModel) {
        compareTypefaceLists(labelA(x.number), x.model.typefaces, y.model.typefaces, refsA, refsB);
      }
    }
    for (const Record& y : b_.records) {
      if (!match_.bToA.count(y.number)) {
        add(Change::Type::kAdded, labelB(y.number), "", "", "", "", Place(y.number));
      }
    }
    for (const auto& [x, y] : MovedPairs(match_.aToB)) {
      add(Change::Type::kMoved, labelA(x), "", "", "", Place(x), Place(y));
    }
    compareFontCommands();
    return std::move(changes_);
  }

  // Bytes that no field shows, such as those after the zero byte that ends a name.
  std::vector<Change> hiddenBytes() {
    for (const auto& [x, y] : match_.aToB) {
      const std::vector<uint8_t>& bx = a_.record(x)->bytes;
      const std::vector<uint8_t>& by = b_.record(y)->bytes;
      for (size_t k = 0; k < bx.size() && k < by.size(); ++k) {
        if (bx[k] != by[k]) {
          add(Change::Type::kChanged, labelA(x), "byte " + Decimal(k), Decimal(bx[k]),
              Decimal(by[k]), Place(x), Place(y));
        }
      }
    }
    return std::move(changes_);
  }

 private:
  std::string labelA(int n) const { return labelsA_[static_cast<size_t>(n - 1)]; }
  std::string labelB(int n) const { return labelsB_[static_cast<size_t>(n - 1)]; }

  // References by label, so that a record that changed its number reads the same; those
  // of the second driver by the label of their match in the first.
  References references(const Driver& d, bool first) const {
    References refs;
    refs.record = [this, &d, first](uint16_t n) -> std::string {
      if (d.record(n) == nullptr) return "record " + Decimal(n) + " (none)";
      if (first) return labelA(n);
      auto it = match_.bToA.find(n);
      return it == match_.bToA.end() ? labelB(n) : labelA(it->second);
    };
    refs.command = [&d](uint16_t n) -> std::string {
      const Record* commands = d.commands();
      if (commands == nullptr || n >= commands->commands.commands.size()) {
        return "command " + Decimal(n) + " (none)";
      }
      return EscapeBytes(commands->commands.commands[n]);
    };
    return refs;
  }

  void add(Change::Type type, std::string what, std::string field, std::string from, std::string to,
           std::string fromPlace, std::string toPlace) {
    changes_.push_back(Change{type, std::move(what), std::move(field), std::move(from),
                              std::move(to), std::move(fromPlace), std::move(toPlace)});
  }

  // A field missing on one side is told only where its parent is there, so that a font
  // entry that went away is one change, not nine.
  void compareFields(const std::string& what, const std::vector<Field>& fa,
                     const std::vector<Field>& fb) {
    std::map<std::string, const Field*> inA, inB;
    for (const Field& f : fa) inA[f.path] = &f;
    for (const Field& f : fb) inB[f.path] = &f;
    auto present = [](const std::map<std::string, const Field*>& in, const std::string& path) {
      return path.empty() || in.count(path) > 0;
    };
    for (const Field& f : fa) {
      auto it = inB.find(f.path);
      if (it == inB.end()) {
        if (present(inB, f.parent)) add(Change::Type::kRemoved, what, f.path, f.value, "", "", "");
      } else if (it->second->value != f.value) {
        add(Change::Type::kChanged, what, f.path, f.value, it->second->value, "", "");
      }
    }
    for (const Field& f : fb) {
      if (!inA.count(f.path) && present(inA, f.parent)) {
        add(Change::Type::kAdded, what, f.path, "", f.value, "", "");
      }
    }
  }

  // The typefaces of a model as a list of things: one that went away is removed, one that
  // came is added, and one whose place changed apart from those has moved; the n-th use of a
  // typeface in one list stands for the n-th use in the other.
  void compareTypefaceLists(const std::string& what, const std::vector<uint16_t>& la,
                            const std::vector<uint16_t>& lb, const References& refsA,
                            const References& refsB) {
    auto entries = [](const std::vector<uint16_t>& list, const References& refs) {
      std::vector<std::string> names;
      std::map<std::string, int> seen;
      for (uint16_t t : list) {
        std::string name = t == kTypefaceNotFound ? "0xFFFF (not found)" : refs.record(t);
        int n = ++seen[name];
        names.push_back(n > 1 ? name + " (use " + Decimal(n) + ")" : name);
      }
      return names;
    };
    std::vector<std::string> na = entries(la, refsA), nb = entries(lb, refsB);
    std::map<std::string, int> inB;
    for (size_t j = 0; j < nb.size(); ++j) inB[nb[j]] = static_cast<int>(j);
    std::map<int, int> pairs;
    for (size_t i = 0; i < na.size(); ++i) {
      auto it = inB.find(na[i]);
      if (it == inB.end()) {
        add(Change::Type::kRemoved, what, "typeface list / " + na[i], "", "", "", "");
      } else {
        pairs[static_cast<int>(i)] = it->second;
        inB.erase(it);
      }
    }
    std::vector<bool> pairedB(nb.size(), false);
    for (const auto& [i, j] : pairs) pairedB[static_cast<size_t>(j)] = true;
    for (size_t j = 0; j < nb.size(); ++j) {
      if (!pairedB[j]) add(Change::Type::kAdded, what, "typeface list / " + nb[j], "", "", "", "");
    }
    for (const auto& [i, j] : MovedPairs(pairs)) {
      add(Change::Type::kMoved, what, "typeface list / " + na[static_cast<size_t>(i)], "", "",
          "place " + Decimal(i + 1), "place " + Decimal(j + 1));
    }
  }

  // Whether font command `index` is used, and only by typefaces that have no match: it came
  // or went with them, and the typeface that came or went says it all.
  static bool onlyOfUnmatched(const Driver& d, const std::map<int, int>& matched, size_t index) {
    size_t command = index + kFirstFontCommand;
    bool used = false;
    for (const Record& r : d.records) {
      if (r.kind != Kind::kTypeface) continue;
      for (const FontEntry& f : r.typeface.fonts) {
        if (f.word[kFontCommand] != command) continue;
        if (matched.count(r.number)) return false;
        used = true;
      }
    }
    return used;
  }

  // Font commands by their bytes: the same bytes are the same command, whatever its number.
  void compareFontCommands() {
    std::vector<std::string> fa = FontCommands(a_), fb = FontCommands(b_);
    std::map<int, int> pairs;
    std::vector<bool> taken(fb.size(), false);
    for (size_t i = 0; i < fa.size(); ++i) {
      for (size_t j = 0; j < fb.size(); ++j) {
        if (!taken[j] && fa[i] == fb[j]) {
          taken[j] = true;
          pairs[static_cast<int>(i)] = static_cast<int>(j);
          break;
        }
      }
    }
    auto what = [](const std::string& bytes) { return "font command " + EscapeBytes(bytes); };
    auto place = [](size_t i) { return "command " + Decimal(i + kFirstFontCommand); };
    for (size_t i = 0; i < fa.size(); ++i) {
      if (!pairs.count(static_cast<int>(i)) && !onlyOfUnmatched(a_, match_.aToB, i)) {
        add(Change::Type::kRemoved, what(fa[i]), "", "", "", place(i), "");
      }
    }
    for (size_t j = 0; j < fb.size(); ++j) {
      if (!taken[j] && !onlyOfUnmatched(b_, match_.bToA, j)) {
        add(Change::Type::kAdded, what(fb[j]), "", "", "", "", place(j));
      }
    }
    for (const auto& [i, j] : MovedPairs(pairs)) {
      add(Change::Type::kMoved, what(fa[static_cast<size_t>(i)]), "", "", "",
          place(static_cast<size_t>(i)), place(static_cast<size_t>(j)));
    }
  }

  const Driver& a_;
  const Driver& b_;
  std::vector<std::string> labelsA_, labelsB_;
  Matching match_;
  std::vector<Change> changes_;
};

const char* TypeName(Change::Type type) {
  switch (type) {
    case Change::Type::kChanged:
      return "changed";
    case Change::Type::kRemoved:
      return "removed";
    case Change::Type::kAdded:
      return "added";
    case Change::Type::kMoved:
      return "moved";
  }
  return "changed";
}

}  // namespace

std::vector<Change> DiffDrivers(const Driver& a, const std::vector<uint8_t>& bytesA,
                                const Driver& b, const std::vector<uint8_t>& bytesB) {
  if (bytesA == bytesB) return {};
  std::vector<Change> changes = Differ(a, b).run();
  if (changes.empty()) changes = Differ(a, b).hiddenBytes();
  if (changes.empty()) {
    changes.push_back(
        Change{Change::Type::kChanged, "the files", "bytes that no field shows", "", "", "", ""});
  }
  return changes;
}

std::string FormatChange(const Change& c) {
  std::string path = c.field.empty() ? c.what : c.what + " / " + c.field;
  switch (c.type) {
    case Change::Type::kChanged:
      if (c.from.empty() && c.to.empty()) return "~ " + c.what + " differ in " + c.field;
      return "~ " + path + ": " + c.from + " -> " + c.to;
    case Change::Type::kRemoved:
      if (!c.field.empty()) return "- " + path + (c.from.empty() ? "" : ": " + c.from);
      return "- " + path + " (" + c.fromPlace + ")";
    case Change::Type::kAdded:
      if (!c.field.empty()) return "+ " + path + (c.to.empty() ? "" : ": " + c.to);
      return "+ " + path + " (" + c.toPlace + ")";
    case Change::Type::kMoved:
      return "> " + path + ": moved from " + c.fromPlace + " to " + c.toPlace;
  }
  return "";
}

std::string ChangesJson(const std::vector<Change>& changes) {
  using Json = nlohmann::ordered_json;
  Json all = Json::array();
  for (const Change& c : changes) {
    Json j = Json::object();  // not null: see json_listing.cc
    j["change"] = TypeName(c.type);
    j["what"] = c.what;
    if (!c.field.empty()) j["field"] = c.field;
    // A changed field has both values; what came or went has the one it has, if any.
    bool changed = c.type == Change::Type::kChanged;
    if (changed || (c.type == Change::Type::kRemoved && !c.from.empty())) j["from"] = c.from;
    if (changed || (c.type == Change::Type::kAdded && !c.to.empty())) j["to"] = c.to;
    if (!c.fromPlace.empty()) j["fromPlace"] = c.fromPlace;
    if (!c.toPlace.empty()) j["toPlace"] = c.toPlace;
    all.push_back(j);
  }
  return all.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace wdc::reader
