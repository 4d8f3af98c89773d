// Faults the fuzz targets found, each as the smallest run that shows it.
#include <gtest/gtest.h>

#include <string>

#include "fault_run.h"

namespace wdc::faults {
namespace {

// An empty -o value gives a name without base name; completing it must not copy from a
// null text (the sanitizers stop the run there), and no file of that name is created.
TEST(FuzzFindings, EmptyOutputValue) {
  FaultRun r("");
  EXPECT_EQ(RunCompiler(r.platform, "-q prn -o", 9), kExitBadInput);
  EXPECT_EQ(r.platform.console, "Cannot create output file\r\n");
  EXPECT_EQ(r.platform.files.size(), 1u);
  ExpectNothingLeftOver(r.platform);
}

// The command tail ends at its first NUL, as a C string does. Read past it, the name
// "PRN<NUL>" passed the extension check, and source and output were both the file PRN:
// the run emptied its own source.
TEST(FuzzFindings, NulInTheCommandTail) {
  FaultRun r("");
  r.platform.files["PRN"] = Bytes("not a driver source");
  const char tail[] = "-q prn\0.WD";
  int status = RunCompiler(r.platform, tail, sizeof(tail) - 1);
  EXPECT_EQ(r.platform.files["PRN"], Bytes("not a driver source"));
  // What remains of the tail names PRN.WD, which compiles.
  EXPECT_EQ(status, kExitCompiled);
  EXPECT_EQ(r.platform.files.count("PRN.WDR"), 1u);
  ExpectNothingLeftOver(r.platform);
}

}  // namespace
}  // namespace wdc::faults
