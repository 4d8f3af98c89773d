// The checks between the records of a driver whose kinds are settled.
#pragma once

#include <set>
#include <vector>

#include "reader/driver_image.h"
#include "reader/problem_list.h"

namespace wdc::reader {

// `hints[n - 1]` holds the kinds that references expect of record n.
void CrossCheck(const Driver& d, const std::vector<std::set<Kind>>& hints, ProblemList& problems);

}  // namespace wdc::reader
