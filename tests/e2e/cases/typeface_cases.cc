// Cases of the typeface cases.
#include "e2e/cases/case_groups.h"

namespace wdc::test {

std::vector<CompileCase> TypefaceCases() {
  std::vector<CompileCase> cases;
  return cases;
}

}  // namespace wdc::test
