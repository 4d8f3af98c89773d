// Cases of the commands cases.
#include "e2e/cases/case_groups.h"

namespace wdc::test {

std::vector<CompileCase> CommandsCases() {
  std::vector<CompileCase> cases;
  return cases;
}

}  // namespace wdc::test
