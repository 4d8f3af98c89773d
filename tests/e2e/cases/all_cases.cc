// Every end-to-end case in one list, built once.
#include "e2e/cases/case_groups.h"

namespace wdc::test {

const std::vector<CompileCase>& AllCompileCases() {
  static const std::vector<CompileCase> all = [] {
    std::vector<CompileCase> out;
    for (auto group : {PassesCases, CommandsCases, ModelCases, TypefaceCases, WidthsCases,
                       TranslatesCases, WriterCases}) {
      for (CompileCase& c : group()) out.push_back(std::move(c));
    }
    return out;
  }();
  return all;
}

}  // namespace wdc::test
