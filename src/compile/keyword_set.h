// The set of keyword indexes already given in a block.
#pragma once

#include <cstdint>

namespace wdc {

class KeywordSet {
 public:
  bool has(int index) const { return (bits_ >> index) & 1u; }
  void add(int index) { bits_ |= uint32_t{1} << index; }

 private:
  uint32_t bits_ = 0;
};

}  // namespace wdc
