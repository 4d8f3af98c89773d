// Sources by their names, with compiled drivers turned away: linting or formatting one would
// only echo its bytes back as findings or as a "formatted" copy.
#include "wdr/source_input.h"

#include "files/source_file.h"
#include "output/record_format.h"

namespace wdc::wdr {

bool ReadSource(const std::string& name, std::string* bytes, std::string* why) {
  if (!files::ReadSourceFile(name, bytes, why)) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
  if (format::StartsAsCompiledDriver(data, bytes->size())) {
    *why = "is a compiled driver, not a source (wdr decompile writes its source)";
    return false;
  }
  return true;
}

}  // namespace wdc::wdr
