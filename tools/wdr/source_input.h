// Reading a driver source for lint and fmt: by its name, and refused when it is a compiled
// driver rather than a source.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wdc::wdr {

// The whole source in `bytes`; false with the reason in `why` (without the file's name).
bool ReadSource(const std::string& name, std::string* bytes, std::string* why);

// How a source is held. One that the run may rewrite is read into memory: a mapped file
// that another program cuts short would end the run with a signal, its new file beside it.
enum class SourceHold { kMapped, kInMemory };

// A source's bytes: a regular file is mapped, not copied (a large one would be zeroed, then
// copied, page by page), unless it is held in memory; anything else is read as ReadSource
// reads it.
class SourceBytes {
 public:
  SourceBytes() = default;
  ~SourceBytes();
  SourceBytes(const SourceBytes&) = delete;
  SourceBytes& operator=(const SourceBytes&) = delete;

  std::string_view view() const { return map_ != nullptr ? std::string_view(map_, size_) : read_; }

 private:
  friend bool ReadSource(const std::string& name, SourceBytes* source, std::string* why,
                         SourceHold hold);
  const char* map_ = nullptr;
  size_t size_ = 0;
  std::string read_;
};

// As ReadSource, into `source`, which must be empty.
bool ReadSource(const std::string& name, SourceBytes* source, std::string* why,
                SourceHold hold = SourceHold::kMapped);

}  // namespace wdc::wdr
