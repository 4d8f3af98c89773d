// wdc: compiles a printer driver source (.WD) into a compiled driver (.WDR).
#include <signal.h>

#include <string>

#include "driver/run.h"
#include "platform/host_platform.h"

int main(int argc, char** argv) {
  // A console whose reader has gone must not end the run: the write fails, is ignored, and
  // the compilation still finishes (and removes its output after errors).
  signal(SIGPIPE, SIG_IGN);
  // Past a limit on the size of files, a write fails and is reported instead of ending the
  // run half way.
  signal(SIGXFSZ, SIG_IGN);
  wdc::HostPlatform host;
  std::string tail = wdc::JoinArguments(argc - 1, argv + 1);
  return wdc::RunCompiler(host, tail.data(), tail.size());
}
