// The problems of one file, kept to a bounded number for each record.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "reader/driver_image.h"

namespace wdc::reader {

class ProblemList {
 public:
  explicit ProblemList(std::vector<Problem>& problems) : problems_(problems) {}

  // Adds a problem unless its record already has kMaxProblemsPerRecord; the first one over
  // the limit is replaced by a note that the rest is left out.
  void add(int record, uint32_t offset, std::string text) {
    size_t index = static_cast<size_t>(record);
    if (index >= counts_.size()) counts_.resize(index + 1, 0);
    size_t& count = counts_[index];
    ++count;
    if (count > kMaxProblemsPerRecord + 1) return;
    if (count == kMaxProblemsPerRecord + 1) text = "further problems of this record left out";
    problems_.push_back(Problem{record, offset, std::move(text)});
  }
  void add(const Record& r, std::string text) { add(r.number, r.offset, std::move(text)); }

 private:
  std::vector<Problem>& problems_;
  std::vector<size_t> counts_;
};

}  // namespace wdc::reader
