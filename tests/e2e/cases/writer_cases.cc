// Cases of the compiled driver file: prefix, record table, header record and its limits.
#include "e2e/cases/case_groups.h"

namespace wdc::test {
namespace {

// `count` TRANSLATES blocks named T1, T2, ...: two lines and one record of 2 bytes each.
std::string ManyBlocks(int count) {
  std::vector<std::string> source;
  for (int i = 1; i <= count; ++i) {
    source.push_back("TRANSLATES T" + std::to_string(i));
    source.push_back("END_TRANSLATES");
  }
  return lines(source);
}

// 63 commands records of 1024 bytes and one whose PREAMBLE has the given length,
// then `after` further lines.
std::string LargeDriverSource(size_t lastPreambleLength, const std::vector<std::string>& after) {
  std::vector<std::string> source;
  for (int i = 0; i <= 63; ++i) {
    source.push_back("COMMANDS");
    source.push_back("RESET " + repeat("A", 250));
    source.push_back("BOLD_ON " + repeat("B", 248));
    source.push_back("NEW_PAGE " + repeat("C", 247));
    source.push_back("PREAMBLE " + repeat("D", i < 63 ? 247 : lastPreambleLength));
    if (i < 63) source.push_back("ITALIC_ON " + repeat("E", 7));
    source.push_back("END_COMMANDS");
  }
  for (const std::string& line : after) source.push_back(line);
  return lines(source);
}

}  // namespace

std::vector<CompileCase> WriterCases() {
  std::vector<CompileCase> cases;

  // Written out by hand, without the builders.
  cases.push_back({"writer_no_blocks_by_hand",
                   "",
                   {},
                   Bytes{14, 0, 4, 0, 'W', 'D', 'R', '0', '5', 0, 0, 0, 0, 0, 4, 0, 14, 0}});
  cases.push_back({"writer_one_commands_block_by_hand",
                   lines({"COMMANDS", "END_COMMANDS"}),
                   {},
                   cat({Bytes{39, 0, 6, 0, 'W', 'D', 'R', '0', '5', 0, 0, 0, 0, 0}, Bytes{22},
                        zeros(24), Bytes{4, 0, 14, 0, 39, 0}})});

  // A full model name in the header before the commands record: the trailing zeros of the
  // commands record must not come from the header.
  cases.push_back(
      {"writer_record_buffer_cleared_after_the_header",
       lines({"MODEL", "NAME ABCDEFGHIJKLMNOPQRSTUVWX", "MIN_X 1", "MIN_Y 1", "TYPEFACE T",
              "END_MODEL", "COMMANDS", "END_COMMANDS", "TRANSLATES T", "END_TRANSLATES"}),
       {},
       driverFile({headerRecord(0, {{2, "ABCDEFGHIJKLMNOPQRSTUVWX"}}),
                   modelRecord(1, 1, 0, 0, 0, {4}), commandsRecord({}), translateRecord({})})});

  {
    std::vector<Bytes> records{headerRecord(0, {})};
    for (int i = 0; i < 99; ++i) records.push_back(translateRecord({}));
    cases.push_back({"writer_99_blocks", ManyBlocks(99), {}, driverFile(records)});
  }
  cases.push_back(
      {"writer_100_blocks", ManyBlocks(100), {err(200, "too many records in file")}, std::nullopt});
  cases.push_back({"writer_101_blocks",
                   ManyBlocks(101),
                   {err(200, "too many records in file"), err(202, "too many records in file")},
                   std::nullopt});

  // The last record ends at offset 65535, the largest a table entry can hold.
  {
    std::map<int, Bytes> full{{0, text(repeat("A", 250))},
                              {6, text(repeat("B", 248))},
                              {14, text(repeat("C", 247))},
                              {2, text(repeat("D", 247))},
                              {8, text(repeat("E", 7))}};
    std::map<int, Bytes> last{{0, text(repeat("A", 250))},
                              {6, text(repeat("B", 248))},
                              {14, text(repeat("C", 247))},
                              {2, text(repeat("D", 239))}};
    std::vector<Bytes> records{headerRecord(0, {})};
    for (int i = 0; i < 63; ++i) records.push_back(commandsRecord(full));
    records.push_back(commandsRecord(last));
    cases.push_back({"writer_driver_ending_at_offset_65535",
                     LargeDriverSource(239, {}),
                     {},
                     driverFile(records)});
  }

  // One byte more; reported once, at the end of the block whose record crosses the limit.
  cases.push_back({"writer_driver_too_large",
                   LargeDriverSource(240, {"COMMANDS", "END_COMMANDS"}),
                   {err(7 * 63 + 6, "Compiled driver too large")},
                   std::nullopt});

  return cases;
}

}  // namespace wdc::test
