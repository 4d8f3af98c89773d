// Writes a benchmark driver source to a file: `generate_source FILE SIZE` with SIZE in
// bytes (a suffix K or M multiplies by 1024 or 1048576), or `generate_source FILE small`.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sources.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE SIZE[K|M] | FILE small\n", argv[0]);
    return 2;
  }
  std::string size = argv[2];
  std::string text;
  if (size == "small") {
    text = wdc::bench::SmallDriver();
  } else {
    char* end = nullptr;
    unsigned long long n = std::strtoull(size.c_str(), &end, 10);
    if (*end == 'K')
      n <<= 10, ++end;
    else if (*end == 'M')
      n <<= 20, ++end;
    if (end == size.c_str() || *end != 0) {
      std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[2]);
      return 2;
    }
    text = wdc::bench::LargeDriver(static_cast<size_t>(n));
  }
  FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() ||
      std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
