// Error reports with the source name and the current line number.
#include "source/diagnostics.h"

#include "source/messages.h"

namespace wdc {

void Diagnostics::report(const char* message) {
  errorFlag_ = true;
  console_.printFormatted(msg::kErrorLine, {sourceName, lineNumber, message});
}

void Diagnostics::reportFormatted(const char* format, std::initializer_list<FormatArg> args) {
  errorFlag_ = true;
  console_.writeFormatted(msg::kErrorPrefix, {sourceName, lineNumber});
  console_.printFormatted(format, args);
}

}  // namespace wdc
