// Error reports: one line "Error NAME LINE: message" each, and the error flag.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/console.h"

namespace wdc {

// What a report names: the source being read and the number of its current line.
class SourcePosition {
 public:
  virtual const char* sourceName() const = 0;
  virtual int64_t lineNumber() const = 0;

 protected:
  ~SourcePosition() = default;
};

class Diagnostics {
 public:
  explicit Diagnostics(Console& console) : console_(console) {}

  // The position that reports name from now on; without one, they name "" and line 0.
  void setPosition(const SourcePosition* position) { position_ = position; }

  // A plain message: its text is printed as it stands.
  void report(const char* message);
  // A formatted message: the format is filled with the arguments, whose texts are printed
  // unchanged, however long they are.
  void reportFormatted(const char* format, std::initializer_list<FormatArg> args);

  bool errorFlag() const { return errorFlag_; }
  void clearErrorFlag() { errorFlag_ = false; }

  Console& console() { return console_; }

 private:
  const char* sourceName() const;
  int64_t lineNumber() const;

  Console& console_;
  const SourcePosition* position_ = nullptr;
  bool errorFlag_ = false;
};

}  // namespace wdc
