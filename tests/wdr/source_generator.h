// A seeded generator of valid driver sources that use every kind of block and many spellings.
#pragma once

#include <cstdint>
#include <string>

namespace wdc::test {

// The same seed gives the same source.
std::string GenerateSource(uint32_t seed);

}  // namespace wdc::test
