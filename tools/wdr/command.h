// What every wdr command shares: its exit statuses, its messages, reading its inputs and
// writing its output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace wdc::wdr {

// Exit statuses, the same for every command.
inline constexpr int kStatusDone = 0;    // sound, equal, written
inline constexpr int kStatusFound = 1;   // problems, differences, refused
inline constexpr int kStatusFailed = 2;  // usage error, unreadable input, failed output

// The status of the whole run: commands raise it, never lower it.
struct RunStatus {
  int value = kStatusDone;
  void raise(int status) {
    if (status > value) value = status;
  }
};

// "wdr: TEXT" on standard error.
void Complain(const std::string& text);

// The file's bytes, or false after a message on standard error.
bool ReadInput(const std::string& path, std::vector<uint8_t>* bytes);

// `text` to standard output, or to the file `outputPath` when one is given: kStatusDone, or
// kStatusFailed after a message on standard error.
int WriteOutput(const std::string& text, const std::string& outputPath = "");

// The base name of a path, for the texts that name the file.
std::string BaseName(const std::string& path);

// One registration per command, each in a file of its own.
void AddDumpCommand(CLI::App& app, RunStatus& status);
void AddCheckCommand(CLI::App& app, RunStatus& status);
void AddDecompileCommand(CLI::App& app, RunStatus& status);
void AddDiffCommand(CLI::App& app, RunStatus& status);
void AddHtmlCommand(CLI::App& app, RunStatus& status);
void AddLintCommand(CLI::App& app, RunStatus& status);
void AddFmtCommand(CLI::App& app, RunStatus& status);
void AddLspCommand(CLI::App& app, RunStatus& status);

// The whole program over its arguments; returns the exit status.
int RunWdr(int argc, const char* const* argv);

}  // namespace wdc::wdr
