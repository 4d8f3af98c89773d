// Cases of the translates cases.
#include "e2e/cases/case_groups.h"

namespace wdc::test {

std::vector<CompileCase> TranslatesCases() {
  std::vector<CompileCase> cases;
  return cases;
}

}  // namespace wdc::test
