// Sources by their names, with compiled drivers turned away: linting or formatting one would
// only echo its bytes back as findings or as a "formatted" copy.
#include "wdr/source_input.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "files/source_file.h"
#include "output/record_format.h"

namespace wdc::wdr {
namespace {

bool Refused(std::string_view bytes, std::string* why) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (format::StartsAsCompiledDriver(data, bytes.size())) {
    *why = "is a compiled driver, not a source (wdr decompile writes its source)";
    return true;
  }
  return false;
}

#ifndef _WIN32
// Maps a regular, non-empty file whole; false, with nothing mapped, for anything else, which
// is left to the reader and its messages.
bool MapRegularFile(const std::string& name, const char** map, size_t* size) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer; what is opened is checked next.
  int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  void* p = MAP_FAILED;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    *size = static_cast<size_t>(st.st_size);
    p = mmap(nullptr, *size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  }
  close(fd);
  if (p == MAP_FAILED) return false;
  *map = static_cast<const char*>(p);
  return true;
}
#endif

}  // namespace

bool ReadSource(const std::string& name, std::string* bytes, std::string* why) {
  if (!files::ReadSourceFile(name, bytes, why)) return false;
  return !Refused(*bytes, why);
}

SourceBytes::~SourceBytes() {
#ifndef _WIN32
  if (map_ != nullptr) munmap(const_cast<char*>(map_), size_);
#endif
}

bool ReadSource(const std::string& name, SourceBytes* source, std::string* why, SourceHold hold) {
#ifndef _WIN32
  if (hold == SourceHold::kMapped && MapRegularFile(name, &source->map_, &source->size_)) {
    return !Refused(source->view(), why);
  }
#else
  (void)hold;
#endif
  return ReadSource(name, &source->read_, why);
}

}  // namespace wdc::wdr
