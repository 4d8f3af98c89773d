// A source reader over an in-memory file, with the console and diagnostics it reports to.
#pragma once

#include <string>

#include "base/console.h"
#include "base/diagnostics.h"
#include "hosts/memory_platform.h"
#include "source/source_reader.h"

namespace wdc::test {

inline constexpr const char* kSourceName = "T.WD";

struct ReaderFixture {
  MemoryPlatform platform;
  Console console{platform};
  Diagnostics diagnostics{console};
  // Reports name the source the reader opened and its current line.
  SourceReader reader{platform, diagnostics};

  // Puts `bytes` into the source file and opens it; false when the open fails.
  bool openSource(const std::string& bytes) {
    platform.files[kSourceName].assign(bytes.begin(), bytes.end());
    return reader.open(kSourceName) == 0;
  }

  // Opens a source of one line ended by CR LF and reads that line.
  int readLine(const std::string& text) {
    if (!openSource(text + "\r\n")) return -1000;
    return reader.nextLine();
  }

  // Everything printed so far.
  std::string output() {
    console.flush();
    return platform.console;
  }
};

}  // namespace wdc::test
