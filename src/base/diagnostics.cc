// Error reports with the source name, the current line number and the part of the line.
#include "base/diagnostics.h"

namespace wdc {

void ConsoleSink::receive(const Diagnostic& d) {
  if (console_ == nullptr) return;
  console_->writeFormatted(msg::kErrorPrefix, {d.sourceName, d.line});
  if (d.formatted) {
    console_->printFormatted(d.message.text, d.args);
  } else {
    console_->printLine(d.message.text);
  }
}

void Diagnostics::deliver(const msg::Message& message, std::initializer_list<FormatArg> args,
                          bool formatted) {
  errorFlag_ = true;
  if (position_ == nullptr) {
    sink_->receive(Diagnostic{message, args, formatted, "", 0, {}});
    return;
  }
  sink_->receive(Diagnostic{message, args, formatted, position_->sourceName(),
                            position_->lineNumber(), position_->spanOf(message.subject)});
}

}  // namespace wdc
