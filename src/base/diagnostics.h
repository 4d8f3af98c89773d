// Error reports: each one handed to a sink as its message, its arguments, its line and the
// part of the line it is about; the console sink prints "Error NAME LINE: message".
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/console.h"
#include "base/messages.h"

namespace wdc {

// Byte offsets [begin, end) within a line; empty when a report names no part of it.
struct LineSpan {
  uint16_t begin = 0;
  uint16_t end = 0;
  bool empty() const { return end <= begin; }
};

// What a report names: the source being read, the number of its current line, and the
// part of that line a message is about.
class SourcePosition {
 public:
  virtual const char* sourceName() const = 0;
  virtual int64_t lineNumber() const = 0;
  virtual LineSpan spanOf(msg::Subject subject) const = 0;

 protected:
  ~SourcePosition() = default;
};

// One error as it is reported.
struct Diagnostic {
  const msg::Message& message;
  std::initializer_list<FormatArg> args;  // for the message's format
  bool formatted;                         // false: the text is printed as it stands
  const char* sourceName;
  int64_t line;
  LineSpan span;
};

// Receives every error reported while it is installed.
class DiagnosticSink {
 public:
  virtual void receive(const Diagnostic& diagnostic) = 0;

 protected:
  ~DiagnosticSink() = default;
};

// The compiler's own sink: one line "Error NAME LINE: message" each.
class ConsoleSink final : public DiagnosticSink {
 public:
  explicit ConsoleSink(Console* console) : console_(console) {}
  void receive(const Diagnostic& diagnostic) override;

 private:
  Console* console_;
};

class Diagnostics {
 public:
  // Reports go to the console, as the compiler prints them.
  explicit Diagnostics(Console& console) : consoleSink_(&console), sink_(&consoleSink_) {}
  // Reports go to `sink` alone.
  explicit Diagnostics(DiagnosticSink& sink) : consoleSink_(nullptr), sink_(&sink) {}
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;

  // The position that reports name from now on; without one, they name "" and line 0.
  void setPosition(const SourcePosition* position) { position_ = position; }

  // A plain message: its text is printed as it stands.
  void report(const msg::Message& message) { deliver(message, {}, false); }
  // A formatted message: the format is filled with the arguments, whose texts are printed
  // unchanged, however long they are.
  void reportFormatted(const msg::Message& message, std::initializer_list<FormatArg> args) {
    deliver(message, args, true);
  }

  bool errorFlag() const { return errorFlag_; }
  void clearErrorFlag() { errorFlag_ = false; }

 private:
  void deliver(const msg::Message& message, std::initializer_list<FormatArg> args, bool formatted);

  ConsoleSink consoleSink_;
  DiagnosticSink* sink_;
  const SourcePosition* position_ = nullptr;
  bool errorFlag_ = false;
};

}  // namespace wdc
