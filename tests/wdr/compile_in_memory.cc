// Runs the compiler on a MemoryPlatform.
#include "compile_in_memory.h"

#include "driver/run.h"
#include "hosts/memory_platform.h"

namespace wdc::test {

Compiled CompileSource(const std::string& source) {
  MemoryPlatform p;
  p.files["PRN.WD"] = MemoryPlatform::Bytes(source.begin(), source.end());
  // "-q prn" has 6 characters, the count passed beside it; the bare name prn stands for PRN.WD
  // going in and PRN.WDR coming out.
  RunCompiler(p, "-q prn", 6);
  Compiled c;
  c.console = p.console;
  auto it = p.files.find("PRN.WDR");
  if (it != p.files.end()) c.driver = it->second;
  return c;
}

}  // namespace wdc::test
