// Cases of the widths cases.
#include "e2e/cases/case_groups.h"

namespace wdc::test {

std::vector<CompileCase> WidthsCases() {
  std::vector<CompileCase> cases;
  return cases;
}

}  // namespace wdc::test
