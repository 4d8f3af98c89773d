// Compiled drivers built byte by byte to make the reader's output as large as a file of their
// size can: every kind of record at its most verbose, and tables whose entries overlap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wdc::test {

struct WorstFile {
  std::string what;
  std::vector<uint8_t> bytes;
};

// A container over `records`: the prefix, the records back to back, then the table.
std::vector<uint8_t> Container(const std::vector<std::vector<uint8_t>>& records);

// The files, each at most as large as a compiled driver can be.
std::vector<WorstFile> WorstFiles();

}  // namespace wdc::test
