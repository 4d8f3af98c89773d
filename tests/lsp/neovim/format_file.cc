// Formats the source in the first file into the second, for the editor test's reference.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "format/format.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: format_file SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream out(argv[2], std::ios::binary);
  out << wdc::format::FormatSource(bytes);
  return in && out ? 0 : 1;
}
