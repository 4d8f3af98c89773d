// The canonical layout of driver sources.
#include "format/format.h"

namespace wdc::format {

std::string FormatSource(std::string_view bytes) { return std::string(bytes); }

}  // namespace wdc::format
