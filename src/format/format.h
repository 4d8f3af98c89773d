// The canonical layout of driver sources.
#pragma once
#include <string>
#include <string_view>
namespace wdc::format {
// The source in its canonical layout; never changes what the source compiles to.
std::string FormatSource(std::string_view bytes);
}  // namespace wdc::format
