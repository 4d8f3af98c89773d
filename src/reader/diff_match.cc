// Labels and matching: names where the format keeps them, contents and users where not.
#include "reader/diff_match.h"

#include <algorithm>

#include "output/format_names.h"
#include "output/record_format.h"
#include "reader/listing.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

using namespace format;

// A model is called by its first name: labels stay short however many names it has, and a
// name added or removed is a change of the model, not another model.
std::string ModelLabel(const Driver& d, const Record& r) {
  for (const ModelEntry& e : d.records[0].header.models) {
    if (e.record == r.number) return "model " + EscapeBytes(e.name);
  }
  return "";
}

// Tables are named after the first font entry or typeface that uses them.
void LabelTables(const Driver& d, std::vector<std::string>& labels) {
  for (const Record& r : d.records) {
    if (r.kind != Kind::kTypeface) continue;
    const std::string& typeface = labels[static_cast<size_t>(r.number - 1)];
    auto name = [&](uint16_t n, Kind kind, const std::string& text) {
      const Record* table = d.record(n);
      if (table == nullptr || table->kind != kind) return;
      std::string& label = labels[static_cast<size_t>(n - 1)];
      if (label.empty()) label = text;
    };
    if (r.typeface.translate != 0) {
      name(r.typeface.translate, Kind::kTranslates, "translate table of " + typeface);
    }
    if ((r.typeface.flags & kTypefaceProportional) == 0) continue;
    for (size_t i = 0; i < r.typeface.fonts.size(); ++i) {
      for (size_t w = kFontWidth; w <= kFontWidthBoldItalic; ++w) {
        std::string which = w == kFontWidth ? "" : std::string(" ") + kFontFieldNames[w];
        name(r.typeface.fonts[i].word[w], Kind::kWidths,
             "width table of " + typeface + " font " + Decimal(i + 1) + which);
      }
    }
  }
}

// The same label twice gets the number of its occurrence: "typeface \"Sans\" #2".
void MakeDistinct(std::vector<std::string>& labels) {
  std::map<std::string, int> seen;
  for (std::string& label : labels) {
    if (label.empty()) continue;
    int n = ++seen[label];
    if (n > 1) label += " #" + Decimal(n);
  }
}

bool SameContent(const Record& x, const Record& y) {
  return x.kind == y.kind && x.bytes == y.bytes;
}

}  // namespace

std::vector<std::string> RecordLabels(const Driver& d) {
  std::vector<std::string> labels(d.records.size());
  for (const Record& r : d.records) {
    std::string& label = labels[static_cast<size_t>(r.number - 1)];
    if (r.kind == Kind::kHeader) label = "header";
    if (r.kind == Kind::kCommands) label = "commands";
    if (r.kind == Kind::kTypeface) label = "typeface " + EscapeBytes(r.typeface.name);
    if (r.kind == Kind::kModel) label = ModelLabel(d, r);
  }
  MakeDistinct(labels);
  LabelTables(d, labels);
  for (const Record& r : d.records) {
    std::string& label = labels[static_cast<size_t>(r.number - 1)];
    if (!label.empty()) continue;
    // What nothing names is told apart by its place among its like.
    label = std::string("unused ") + KindName(r.kind) + (r.kind == Kind::kUnknown ? " record" : "");
  }
  MakeDistinct(labels);
  return labels;
}

Matching MatchRecords(const Driver& a, const std::vector<std::string>& labelsA, const Driver& b,
                      const std::vector<std::string>& labelsB) {
  Matching m;
  auto pair = [&m](int x, int y) {
    m.aToB[x] = y;
    m.bToA[y] = x;
  };
  // Tables first by content, in order: a table that only moved or changed its users is
  // still the same table.
  for (const Record& x : a.records) {
    if (x.kind != Kind::kWidths && x.kind != Kind::kTranslates) continue;
    for (const Record& y : b.records) {
      if (!m.bToA.count(y.number) && SameContent(x, y)) {
        pair(x.number, y.number);
        break;
      }
    }
  }
  // Everything else by label, and by kind.
  std::map<std::string, int> byLabel;
  for (const Record& y : b.records) {
    if (!m.bToA.count(y.number)) byLabel[labelsB[static_cast<size_t>(y.number - 1)]] = y.number;
  }
  for (const Record& x : a.records) {
    if (m.aToB.count(x.number)) continue;
    auto it = byLabel.find(labelsA[static_cast<size_t>(x.number - 1)]);
    if (it == byLabel.end() || b.kindOf(it->second) != x.kind) continue;
    pair(x.number, it->second);
    byLabel.erase(it);
  }
  return m;
}

std::vector<std::pair<int, int>> MovedPairs(const std::map<int, int>& pairs) {
  std::vector<std::pair<int, int>> list(pairs.begin(), pairs.end());
  // Longest increasing run of second numbers, quadratic: there are at most 100 records.
  size_t n = list.size();
  std::vector<size_t> length(n, 1), before(n, n);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (list[j].second < list[i].second && length[j] + 1 > length[i]) {
        length[i] = length[j] + 1;
        before[i] = j;
      }
    }
  }
  std::vector<bool> stays(n, false);
  size_t best = n;
  for (size_t i = 0; i < n; ++i) {
    if (best == n || length[i] > length[best]) best = i;
  }
  for (size_t i = best; i < n; i = before[i]) stays[i] = true;
  std::vector<std::pair<int, int>> moved;
  for (size_t i = 0; i < n; ++i) {
    if (!stays[i]) moved.push_back(list[i]);
  }
  return moved;
}

}  // namespace wdc::reader
