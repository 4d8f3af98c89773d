// The groups of end-to-end cases, one for each kind of block and for the file as a whole.
#pragma once

#include <vector>

#include "e2e/compile_case.h"
#include "e2e/driver_bytes.h"

namespace wdc::test {

std::vector<CompileCase> PassesCases();
std::vector<CompileCase> CommandsCases();
std::vector<CompileCase> ModelCases();
std::vector<CompileCase> TypefaceCases();
std::vector<CompileCase> WidthsCases();
std::vector<CompileCase> TranslatesCases();
std::vector<CompileCase> WriterCases();

}  // namespace wdc::test
