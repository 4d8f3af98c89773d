// Diagnostics that report into an in-memory console, at a position the test sets.
#pragma once

#include <cstdint>
#include <string>

#include "base/console.h"
#include "base/diagnostics.h"
#include "hosts/memory_platform.h"

namespace wdc::test {

// A source position that stays where the test puts it.
struct FixedPosition : SourcePosition {
  const char* name = "T.WD";
  int64_t line = 0;
  const char* sourceName() const override { return name; }
  int64_t lineNumber() const override { return line; }
  LineSpan spanOf(msg::Subject) const override { return {}; }
};

// A message of the test's own text.
inline msg::Message TestMessage(const char* text) {
  return {msg::MessageId::kIllegal, text, msg::Subject::kArgument};
}

struct ReportFixture {
  MemoryPlatform platform;
  Console console{platform};
  Diagnostics diagnostics{console};
  FixedPosition position;

  ReportFixture() { diagnostics.setPosition(&position); }
  ReportFixture(const ReportFixture&) = delete;
  ReportFixture& operator=(const ReportFixture&) = delete;

  // Everything printed so far.
  std::string output() {
    console.flush();
    return platform.console;
  }
};

}  // namespace wdc::test
