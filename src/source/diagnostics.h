// Error reports: one line "Error NAME LINE: message" each, and the error flag.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "source/console.h"

namespace wdc {

class Diagnostics {
 public:
  explicit Diagnostics(Console& console) : console_(console) {}

  // A plain message: its text is printed as it stands.
  void report(const char* message);
  // A formatted message: the format is filled with the arguments, whose texts are printed
  // unchanged, however long they are.
  void reportFormatted(const char* format, std::initializer_list<FormatArg> args);

  bool errorFlag() const { return errorFlag_; }
  void clearErrorFlag() { errorFlag_ = false; }

  // Counts the lines read in the current pass; wider than the source's line count can be.
  int64_t lineNumber = 0;
  const char* sourceName = "";

  Console& console() { return console_; }

 private:
  Console& console_;
  bool errorFlag_ = false;
};

}  // namespace wdc
