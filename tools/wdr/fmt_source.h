// The bytes of a source that fmt lays out: all of them at once, as ReadSource reads them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wdc::wdr {

// A large source is mapped rather than copied: copying 64 MiB into fresh memory, a page
// of 4 KiB at a time, costs fmt more than laying the lines out. A mapped file cut short
// while fmt reads it ends the program, as it would any tool that maps what it reads.
class FormatInput {
 public:
  FormatInput() = default;
  FormatInput(const FormatInput&) = delete;
  FormatInput& operator=(const FormatInput&) = delete;
  ~FormatInput() { release(); }

  // False with the reason (without the file's name), the one ReadSource gives.
  bool read(const std::string& name, std::string* why);
  std::string_view bytes() const {
    return mapped_ != nullptr ? std::string_view(mapped_, size_) : std::string_view(read_);
  }

 private:
  bool map(const std::string& name);
  void release();

  std::string read_;
  const char* mapped_ = nullptr;
  size_t size_ = 0;
};

}  // namespace wdc::wdr
