// Whatever the file, every text made of it stays within the stated bound: the files that make
// the most output there is.
#include <gtest/gtest.h>

#include "reader/decompile.h"
#include "reader/diff.h"
#include "reader/driver_image.h"
#include "reader/html_page.h"
#include "reader/json_listing.h"
#include "reader/listing.h"
#include "reader/output_bound.h"
#include "worst_files.h"

namespace wdc::test {
namespace {

struct Output {
  const char* what;
  size_t size;
};

std::vector<Output> OutputsOf(const std::vector<uint8_t>& bytes) {
  reader::Driver d = reader::ReadDriver(bytes);
  return {
      {"dump", reader::FormatListing(reader::ListDriver(d)).size()},
      {"dump --json", reader::JsonListing(d).size()},
      {"html", reader::HtmlPage(d, "WORST.WDR").size()},
      {"decompile", reader::Decompile(d, "WORST.WDR").source.size()},
      {"decompile --literal",
       reader::Decompile(d, "WORST.WDR", {.controls = reader::ControlBytes::kLiteral})
           .source.size()},
  };
}

// The sizes of the differences as lines and as JSON.
std::pair<size_t, size_t> DiffSizes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  std::vector<reader::Change> changes =
      reader::DiffDrivers(reader::ReadDriver(a), a, reader::ReadDriver(b), b);
  size_t lines = 0;
  for (const reader::Change& c : changes) lines += reader::FormatChange(c).size() + 1;
  return {lines, reader::ChangesJson(changes).size()};
}

TEST(OutputBound, WorstFilesStayWithinIt) {
  std::vector<WorstFile> files = WorstFiles();
  size_t largest = 0;
  for (const WorstFile& f : files) {
    ASSERT_LE(f.bytes.size(), format::kMaxDriverFileSize) << f.what;
    for (const Output& o : OutputsOf(f.bytes)) {
      EXPECT_LE(o.size, reader::OutputBound(f.bytes.size())) << f.what << ": " << o.what;
      largest = std::max(largest, o.size);
    }
    // Against the files with the most references and names, and against the next one, so
    // that what is matched in both is among the largest there is.
    const WorstFile& next = files[static_cast<size_t>(&f - files.data() + 1) % files.size()];
    for (const WorstFile* other : std::vector<const WorstFile*>{&files[0], &files[1], &next}) {
      auto [lines, json] = DiffSizes(f.bytes, other->bytes);
      size_t bound = reader::OutputBound(f.bytes.size() + other->bytes.size());
      EXPECT_LE(lines, bound) << "diff " << f.what << " / " << other->what;
      EXPECT_LE(json, bound) << "diff --json " << f.what << " / " << other->what;
    }
  }
  // The files do reach well into the bound, so that it is not loose by orders of magnitude.
  EXPECT_GT(largest, reader::kOutputPerInputByte / 2 * format::kMaxFileOffset / 4);
}

}  // namespace
}  // namespace wdc::test
