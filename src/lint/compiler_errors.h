// The compiler's errors for a source, from a run of the compiler in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wdc::lint {

struct CompilerError {
  int64_t line = 0;
  std::string text;
};

// Every error the compiler reports for `bytes`, in the compiler's order.
std::vector<CompilerError> CompilerErrors(std::string_view bytes);

}  // namespace wdc::lint
