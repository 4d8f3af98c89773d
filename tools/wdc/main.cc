// wdc: compiles a printer driver source (.WD) into a compiled driver (.WDR).
#include <signal.h>

#include <string>

#include "driver/run.h"
#include "hosts/host.h"

int main(int argc, char** argv) {
#ifndef _WIN32
  // A console whose reader has gone must not end the run: the write fails, is ignored, and
  // the compilation still finishes (and removes its output after errors).
  signal(SIGPIPE, SIG_IGN);
  // Past a limit on the size of files, a write fails and is reported instead of ending the
  // run half way.
  signal(SIGXFSZ, SIG_IGN);
#endif
  wdc::HostPlatform host;
  std::string tail = wdc::HostCommandTail(argc, argv);
  return wdc::RunCompiler(host, tail.data(), tail.size());
}
