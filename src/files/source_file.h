// Driver sources read by the names the command line gives them.
#pragma once

#include <filesystem>
#include <string>

namespace wdc::files {

// The path of a name from the command line, which is UTF-8 on every host; on Windows the
// path opens the file through the wide-character API, whatever the code page.
std::filesystem::path PathOfName(const std::string& name);

// The whole file; false with the reason. Only a regular file is read, so that a FIFO or a
// device is refused at once instead of waiting for a writer.
bool ReadSourceFile(const std::string& name, std::string* bytes, std::string* why);

}  // namespace wdc::files
