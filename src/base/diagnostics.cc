// Error reports with the source name and the current line number.
#include "base/diagnostics.h"

#include "base/messages.h"

namespace wdc {

const char* Diagnostics::sourceName() const {
  return position_ == nullptr ? "" : position_->sourceName();
}

int64_t Diagnostics::lineNumber() const {
  return position_ == nullptr ? 0 : position_->lineNumber();
}

void Diagnostics::report(const char* message) {
  errorFlag_ = true;
  console_.printFormatted(msg::kErrorLine, {sourceName(), lineNumber(), message});
}

void Diagnostics::reportFormatted(const char* format, std::initializer_list<FormatArg> args) {
  errorFlag_ = true;
  console_.writeFormatted(msg::kErrorPrefix, {sourceName(), lineNumber()});
  console_.printFormatted(format, args);
}

}  // namespace wdc
