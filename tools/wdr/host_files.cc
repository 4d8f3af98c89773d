/*
 * Reads and writes whole files in binary and collects the program's arguments, with one
 * implementation for Windows and one for other hosts behind the same functions. On Windows names
 * are held as UTF-8 and widened to UTF-16 just before a file is opened, while elsewhere they pass
 * through as they are. The Windows argument reader also switches standard output to binary, so it
 * has to run before anything is printed.
 */
#include "host_files.h"

#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdio>

#include "platform/windows_paths.h"
#endif

namespace wdr {

#ifdef _WIN32
namespace {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return std::wstring();
  // Called twice: first without a buffer to learn the length, then to fill it. The length passed
  // is explicit, so no terminating zero is counted. A failed first call yields an empty string.
  int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(size > 0 ? static_cast<size_t>(size) : 0, L'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  }
  return out;
}

std::string Utf8(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // With -1 as the length the count includes the terminating zero: "ab" gives 3. So 1 is an empty
  // text and 0 a failure.
  if (size <= 1) return std::string();
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.pop_back();  // the terminating zero
  return out;
}

// The full path under "\\?\", where no name is a device; the name itself when it has none.
std::wstring HostPath(const std::string& name) {
  std::wstring path;
  if (wdc::LiteralWindowsPath(Wide(name), &path)) return path;
  return Wide(name);
}

}  // namespace

std::vector<std::string> CommandArguments(int, char**) {
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return args;
  // Starts at 1 to leave out the program's name.
  for (int i = 1; i < count; ++i) args.push_back(Utf8(arguments[i]));
  // The array and its strings are one block, freed only once each argument has been copied.
  LocalFree(arguments);
  return args;
}

bool ReadWholeFile(const std::string& name, std::vector<uint8_t>* bytes) {
  // MinGW's streams take the wide name of a file.
  std::ifstream in(HostPath(name).c_str(), std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(HostPath(name).c_str(), std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes what is still buffered, so a write that fails that late shows in the state
  // returned next.
  out.close();
  return static_cast<bool>(out);
}

#else

std::vector<std::string> CommandArguments(int argc, char** argv) {
  // Needs an argc of at least 1, or the range would run backwards.
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool ReadWholeFile(const std::string& name, std::vector<uint8_t>* bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closed before the test, so that an error in the last flush is counted too.
  out.close();
  return static_cast<bool>(out);
}

#endif

}  // namespace wdr
