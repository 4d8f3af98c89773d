// Cases of the writer cases.
#include "e2e/cases/case_groups.h"

namespace wdc::test {

std::vector<CompileCase> WriterCases() {
  std::vector<CompileCase> cases;
  return cases;
}

}  // namespace wdc::test
