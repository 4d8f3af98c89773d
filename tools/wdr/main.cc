// wdr: lists, checks, decompiles, compares and draws compiled printer drivers (.WDR).
#include "wdr/command.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"

// The arguments as Windows splits its UTF-16 command line, in UTF-8, so that no name is lost
// to the ANSI code page; standard output and error in binary, so that every byte goes out as
// it does on POSIX.
int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; wide != nullptr && i < count; ++i) {
    std::string utf8;
    wdc::AppendUtf8OfUtf16(std::wstring_view(wide[i]), &utf8);
    arguments.push_back(std::move(utf8));
  }
  if (wide != nullptr) LocalFree(wide);
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return wdc::wdr::RunWdr(static_cast<int>(arguments.size()), argv.data());
}
#else
int main(int argc, char** argv) { return wdc::wdr::RunWdr(argc, argv); }
#endif
