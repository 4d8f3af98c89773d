// Writes the worst files into a folder, as 1.WDR, 2.WDR and so on, for the tests of the
// command line; prints what each one is.
#include <cstdio>
#include <fstream>
#include <string>

#include "worst_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_worst_files FOLDER\n");
    return 2;
  }
  std::vector<wdc::test::WorstFile> files = wdc::test::WorstFiles();
  for (size_t i = 0; i < files.size(); ++i) {
    std::string name = std::string(argv[1]) + "/" + std::to_string(i + 1) + ".WDR";
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(files[i].bytes.data()),
              static_cast<std::streamsize>(files[i].bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
    std::printf("%zu.WDR %s\n", i + 1, files[i].what.c_str());
  }
  return 0;
}
