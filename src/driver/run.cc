// The run, step by step: fold and parse the command line, derive the names, open both
// files, compile, close, and delete the output after errors.
#include "driver/run.h"

#include <cstring>

#include "base/chars.h"
#include "base/console.h"
#include "base/diagnostics.h"
#include "base/messages.h"
#include "compile/compilation.h"
#include "driver/file_name_completion.h"
#include "driver/flags.h"

namespace wdc {
namespace {

constexpr const char* kFlagDeclaration = "H!,Q!,O*";
constexpr const char* kSourceExtension = ".WD";
constexpr const char* kOutputExtension = ".WDR";
constexpr const char* kOutputPrimaryName = ".wdr";

void PrintHelp(Console& console) {
  console.printFormatted(msg::kHelpTitle, {msg::kVersion});
  console.printLine(msg::kCopyright);
  console.printLine("");
  for (const char* line : msg::kHelpBody) console.printLine(line);
}

void PrintBanner(Console& console) {
  console.printFormatted(msg::kHelpTitle, {msg::kVersion});
  console.printLine(msg::kCopyright);
  console.printLine("");
}

// Heap blocks for the command line, returned when the run ends.
class CommandLineBuffers {
 public:
  CommandLineBuffers(Platform& platform, size_t length) : platform_(platform) {
    folded = static_cast<char*>(platform.allocate(length + 1));
    work = static_cast<char*>(platform.allocate(length + 1));
  }
  ~CommandLineBuffers() {
    if (folded != nullptr) platform_.release(folded);
    if (work != nullptr) platform_.release(work);
  }
  bool ok() const { return folded != nullptr && work != nullptr; }
  char* folded = nullptr;
  char* work = nullptr;

 private:
  Platform& platform_;
};

bool CopyName(char* field, const FlagValue& name, size_t keep, const char* extension) {
  size_t extensionLength = std::strlen(extension);
  if (keep + extensionLength >= kNameCapacity) return false;
  std::memcpy(field, name.text, keep);
  std::memcpy(field + keep, extension, extensionLength + 1);
  return true;
}

// The output name from -o: the completion of ".wdr" with the value; false when it fails.
// Not inlined: its two name buffers would spread every run's frame over more pages.
[[gnu::noinline]] bool CompleteOutputName(Platform& platform, const FlagValue& value,
                                          char* outputName) {
  char secondary[kNameCapacity];
  if (value.length >= sizeof(secondary)) return false;
  for (size_t i = 0; i < value.length; ++i) {
    secondary[i] = value.text[i] == '/' ? '\\' : value.text[i];
  }
  secondary[value.length] = 0;
  char directory[kNameCapacity];
  if (platform.currentDirectory(directory, sizeof(directory)) != 0) return false;
  const char drive[3] = {platform.currentDrive(), ':', 0};
  return CompleteFileName(kOutputPrimaryName, secondary, drive, directory, outputName,
                          kNameCapacity) == 0;
}

// True when the name has no base name before its extension, as "SUB\.WDR": no file of
// that name can be created on the original host.
bool HasNoBaseName(const char* name) {
  const char* base = name;
  for (const char* p = name; *p != 0; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  }
  const char* extension = std::strrchr(base, '.');
  return *base == 0 || extension == base;
}

// What a run keeps, laid out so that the few bytes it touches of each share pages: the names'
// start lies with the frame's small locals, and the console's fields, behind its buffer, with
// the compilation's head and the start of its first block.
struct RunState {
  explicit RunState(Platform& platform)
      : console(platform), diagnostics(console), c(platform, diagnostics) {}
  // Both names, the output's right behind the source's.
  char names[2 * kNameCapacity];
  Console console;
  Diagnostics diagnostics;
  Compilation c;
};

int Compile(Platform& platform, RunState& state, const char* sourceName, const char* outputName) {
  Console& console = state.console;
  Diagnostics& diagnostics = state.diagnostics;
  Compilation& c = state.c;

  diagnostics.clearErrorFlag();
  if (c.reader.open(sourceName) != 0) {
    console.printLine(msg::kCannotFindInput);
    return kExitBadInput;
  }
  // The driver is written beside its target and put in place only when it is complete.
  FileHandle output = kNoFile;
  if (HasNoBaseName(outputName) ||
      platform.createOutput(outputName, c.reader.file(), &output) != 0) {
    console.printLine(msg::kCannotCreateOutput);
    c.reader.close();
    return kExitBadInput;
  }
  c.writer.setOutput(output);
  CompileSource(c);
  c.reader.close();

  if (c.heapExhausted) {
    // The fatal stop: no driver of that name remains, as after errors.
    platform.discardOutput(output);
    platform.remove(outputName);
    console.writeText("\r\n");
    console.writeText(msg::kUnrecoverable);
    console.writeText(msg::kHeapErrorCode);
    return kExitHelpOrFatal;
  }
  if (!diagnostics.errorFlag()) {
    if (platform.commitOutput(output, outputName) == 0) return kExitCompiled;
    c.writer.reportWriteFailure();
  } else {
    platform.discardOutput(output);
  }
  // After errors no driver of that name remains, an older one included.
  platform.remove(outputName);
  return kExitCompiled;
}

int Run(Platform& platform, RunState& state, const char* commandTail, size_t length) {
  Console& console = state.console;
  CommandLineBuffers buffers(platform, length);
  if (!buffers.ok()) {
    console.writeText("\r\n");
    console.printLine(msg::kInsufficientMemory);
    return kExitHelpOrFatal;
  }
  std::memcpy(buffers.folded, commandTail, length);
  buffers.folded[length] = 0;
  foldUpper(buffers.folded, length);

  uint16_t help = 0;
  uint16_t quiet = 0;
  FlagValue outputValue[1];
  FlagValue words[5];
  ValueSlot outputSlot{0, 1, outputValue};
  ValueSlot positional{0, 5, words};
  const FlagResult results[] = {{&help, nullptr}, {&quiet, nullptr}, {nullptr, &outputSlot}};
  int parsed =
      ParseFlags(buffers.folded, length, buffers.work, kFlagDeclaration, results, 3, &positional);
  if (parsed != 0 || help != 0 || positional.count == 0) {
    PrintHelp(console);
    return kExitHelpOrFatal;
  }
  if (quiet == 0) PrintBanner(console);

  // The first '.' of the whole name starts the extension, directories included.
  const FlagValue& name = words[0];
  const char* dot = static_cast<const char*>(std::memchr(name.text, '.', name.length));
  size_t stem = dot == nullptr ? name.length : static_cast<size_t>(dot - name.text);
  if (dot != nullptr && (name.length - stem != 3 || std::memcmp(dot, kSourceExtension, 3) != 0)) {
    console.printLine(msg::kBadExtension);
    return kExitBadInput;
  }

  char* const names = state.names;
  char* sourceName = names;
  const bool fits = CopyName(sourceName, name, name.length, dot == nullptr ? kSourceExtension : "");
  char* outputName = fits ? sourceName + std::strlen(sourceName) + 1 : names + kNameCapacity;
  if (!fits || !CopyName(outputName, name, stem, kOutputExtension)) {
    // No file can bear a name this long.
    console.printLine(msg::kCannotFindInput);
    return kExitBadInput;
  }
  if (outputSlot.count != 0 && !CompleteOutputName(platform, outputValue[0], outputName)) {
    console.printLine(msg::kIllegalOutputName);
    return kExitBadInput;
  }
  return Compile(platform, state, sourceName, outputName);
}

}  // namespace

int RunCompiler(Platform& platform, const char* commandTail, size_t length) {
  // The command tail is a text: it ends at its first zero byte, as every name taken from it.
  const void* zero = std::memchr(commandTail, 0, length);
  if (zero != nullptr) length = static_cast<size_t>(static_cast<const char*>(zero) - commandTail);
  RunState state(platform);
  int status = Run(platform, state, commandTail, length);
  state.console.flush();
  return status;
}

}  // namespace wdc
