// Cases of the model cases.
#include "e2e/cases/case_groups.h"

namespace wdc::test {

std::vector<CompileCase> ModelCases() {
  std::vector<CompileCase> cases;
  return cases;
}

}  // namespace wdc::test
