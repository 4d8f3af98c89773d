// Whole runs with their own command lines: help text, banner, names, exit statuses and faults.
#include <gtest/gtest.h>

#include "e2e/run_compiler.h"

namespace wdc::test {
namespace {}  // namespace
}  // namespace wdc::test
