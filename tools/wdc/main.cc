// wdc: compiles a printer driver source (.WD) into a compiled driver (.WDR).
#include <string>

#include "driver/run.h"
#include "platform/host_platform.h"

int main(int argc, char** argv) {
  wdc::HostPlatform host;
  std::string tail = wdc::JoinArguments(argc - 1, argv + 1);
  return wdc::RunCompiler(host, tail.data(), tail.size());
}
