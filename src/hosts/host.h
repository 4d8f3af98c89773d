// The host platform of the system the program is built for, and its command tail.
#pragma once

#include <string>

#ifdef _WIN32
#include "hosts/windows_platform.h"
#else
#include "hosts/host_platform.h"
#endif

namespace wdc {

#ifdef _WIN32
using HostPlatform = WindowsPlatform;
// The arguments of main are in the ANSI code page, which loses characters: the tail is taken
// from the UTF-16 command line instead.
inline std::string HostCommandTail(int, char**) { return WindowsCommandTail(); }
#else
inline std::string HostCommandTail(int argc, char** argv) {
  return JoinArguments(argc - 1, argv + 1);
}
#endif

}  // namespace wdc
