// The rule for each decision of the walk; a decision added without one fails the build.
#include "lint/decisions.h"

#include "lint/warning_list.h"

namespace wdc::lint {
namespace {

using namespace warn;

// Row i belongs to the decision whose value is i, so a new decision's row goes at the same place
// as in the enumeration. A row names a warning, a reason for silence, or both: for the width
// scale, the warning covers a written 0 and the reason covers a scale left out.
constexpr DecisionRule kRules[] = {
    {Decision::kCommentInWord, "comment-in-word", kCommentInWord, nullptr},
    {Decision::kZeroEndsText, "zero-ends-text", kZeroByte, nullptr},
    {Decision::kKeywordCut, "keyword-cut", nullptr,
     "a keyword cut to 31 characters is longer than every keyword, so the compiler reports it "
     "as an illegal command; in a line of pairs the first word is no keyword"},
    {Decision::kTextAfterArgument, "text-after-argument", kIgnoredText, nullptr},
    {Decision::kNumberTrailing, "number-trailing", kTrailingCharacters, nullptr},
    {Decision::kWidthWrapped, "width-wrapped", kWidthWraps, nullptr},
    {Decision::kEscapeOutOfRange, "escape-out-of-range", kEscape, nullptr},
    {Decision::kWidthZero, "width-zero", kZeroWidth, nullptr},
    {Decision::kWidthScaleDefault, "width-scale-default", kWidthScale,
     "when no WIDTH_SCALE is written: the scale of 1 is what such a font means"},
    {Decision::kStyleWidthDefault, "style-width-default", nullptr,
     "a FONT block that gives only WIDTH is the common form: its styles take the plain width"},
    {Decision::kCommandReplaced, "command-replaced", kDuplicateCommand, nullptr},
};

constexpr bool InOrder() {
  for (size_t i = 0; i < std::size(kRules); ++i) {
    // A row missing or swapped in the middle shifts the values and fails here. One missing at the
    // end leaves the others in place, so only the count below catches it.
    if (static_cast<size_t>(kRules[i].decision) != i) return false;
    if (kRules[i].warning == nullptr && kRules[i].silence == nullptr) return false;
  }
  return std::size(kRules) == static_cast<size_t>(Decision::kCount);
}
static_assert(InOrder(), "every decision of the walk has its rule here, in order");

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const DecisionRule> DecisionRules() { return kRules; }

}  // namespace wdc::lint
