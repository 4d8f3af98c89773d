// Matching the records of two drivers that stand for the same thing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "reader/driver_image.h"

namespace wdc::reader {

// What each record of a driver is called in the comparison: "typeface \"Sans\"",
// "width table of typeface \"Sans\" font 1", "model \"LP 100\"", "commands", "record 7".
std::vector<std::string> RecordLabels(const Driver& d);

// Pairs of record numbers (first driver, second driver) that stand for the same thing.
struct Matching {
  std::map<int, int> aToB;
  std::map<int, int> bToA;
};
Matching MatchRecords(const Driver& a, const std::vector<std::string>& labelsA, const Driver& b,
                      const std::vector<std::string>& labelsB);

// The pairs whose order differs from that of the other pairs: a longest run of pairs in the
// same order in both stays, the rest moved. Records that shift because others came or went
// are not moves.
std::vector<std::pair<int, int>> MovedPairs(const std::map<int, int>& pairs);

}  // namespace wdc::reader
