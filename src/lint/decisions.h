// What lint does about each decision the compiler takes without a message: the warning
// that reports it, or why it stays silent.
#pragma once

#include <span>

#include "source/walk_observer.h"

namespace wdc::lint {

struct DecisionRule {
  Decision decision;
  const char* name;     // as the documentation lists it
  const char* warning;  // the warning that reports it, or nullptr
  const char* silence;  // why nothing reports it, when no warning does
};

// One rule for every decision, in the order of the decisions.
std::span<const DecisionRule> DecisionRules();

}  // namespace wdc::lint
