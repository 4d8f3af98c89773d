// The compiled-driver container: prefix, header record, records back to back, record table.
#include "output/record_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compile/symbol_tables.h"
#include "support/report_fixture.h"

namespace wdc {
namespace {

using Bytes = std::vector<uint8_t>;

// Equal byte strings, or the first offset at which they differ.
::testing::AssertionResult SameBytes(const Bytes& expected, const Bytes& actual) {
  size_t n = std::min(expected.size(), actual.size());
  for (size_t i = 0; i < n; ++i) {
    if (expected[i] != actual[i]) {
      return ::testing::AssertionFailure()
             << "first difference at offset " << i << ": expected 0x" << std::hex
             << int(expected[i]) << ", got 0x" << int(actual[i]);
    }
  }
  // Looked at only after the common part proved equal, so a differing byte is reported before a
  // differing length.
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure() << "expected " << expected.size() << " bytes, got "
                                         << actual.size() << " (equal up to offset " << n << ")";
  }
  return ::testing::AssertionSuccess();
}

struct FileBuilder {
  Bytes bytes;
  FileBuilder& u16(uint16_t v) {
    // Low byte first: 0x8003 is stored as 0x03, 0x80.
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  FileBuilder& raw(const Bytes& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  // Makes a field of exactly `width` bytes: a shorter text is padded with zeros, a longer one is
  // cut. "OR-90" in 24 bytes gets 19 zeros.
  FileBuilder& text(const std::string& s, size_t width) {
    std::string field = s;
    field.resize(width, '\0');
    bytes.insert(bytes.end(), field.begin(), field.end());
    return *this;
  }
  // Five characters and one zero of padding make up the six bytes.
  FileBuilder& magic() { return text("WDR05", 6); }
};

// A writer with an output file already open. The writer and the models share the fixture's
// platform and diagnostics, so a test can make the platform fail and read the resulting messages
// from the same object.
struct Output : test::ReportFixture {
  ModelList models{platform, diagnostics};
  RecordWriter writer{platform, diagnostics};
  HeaderFields header;
  FileHandle file = kNoFile;

  Output() {
    std::memcpy(header.magic, format::kMagic, sizeof header.magic);
    platform.createOutput("OUT.WDR", kNoFile, &file);
    writer.setOutput(file);
  }
  // The output as written so far, before it is put in place.
  const Bytes& bytes() { return platform.files[MemoryPlatform::TemporaryName("OUT.WDR", 1)]; }
  // Hands over a record of `length` bytes, all `fill`.
  void record(size_t length, uint8_t fill) {
    // The writer takes a record from its own buffer, so the bytes have to be there before the
    // call. With length 0 nothing is filled, but the record still counts.
    std::memset(writer.buffer(), fill, length);
    writer.WriteRecord(length);
  }
  // Checks the whole buffer and not just the last record's length, since stale bytes further on
  // would end up in a later, longer record.
  bool bufferClear() {
    for (size_t i = 0; i < RecordWriter::kBufferSize; ++i) {
      if (writer.buffer()[i] != 0) return false;
    }
    return true;
  }
};

Bytes Filled(size_t length, uint8_t fill) { return Bytes(length, fill); }

TEST(RecordWriterTest, NoBlocksGiveEighteenBytes) {
  Output o;
  o.writer.StartRecordFile(o.header, o.models);
  o.writer.FinishRecordFile();
  FileBuilder expected;
  // The prefix gives the table's offset, 14, and its size in bytes, 4. The header record is 6 + 2
  // + 2 = 10 bytes. The table holds the header record's offset, 4, and the end of the last record,
  // 14. That makes 4 + 10 + 4 = 18 bytes.
  expected.u16(14).u16(4).magic().u16(0).u16(0).u16(4).u16(14);
  EXPECT_TRUE(SameBytes(expected.bytes, o.bytes()));
  EXPECT_EQ(o.output(), "");
  EXPECT_FALSE(o.diagnostics.errorFlag());
}

TEST(RecordWriterTest, HeaderAndRecordsFollowOneAnother) {
  Output o;
  const std::string name24 = "ABCDEFGHIJKLMNOPQRSTUVWX";
  o.models.AddModel("OR-90", 4);
  o.models.AddModel(name24.c_str(), 4);
  o.models.AddModel("DQ", 5);
  // Bits in both halves of the word, so that swapped bytes would show.
  o.header.globalFlags = 0x8003;
  o.writer.StartRecordFile(o.header, o.models);
  EXPECT_TRUE(o.bufferClear());
  o.record(3, 0x11);
  EXPECT_TRUE(o.bufferClear());
  o.record(0, 0x22);
  EXPECT_TRUE(o.bufferClear());
  // A record leaves nothing behind, even where it used the buffer beyond its length.
  std::memset(o.writer.buffer(), 0x55, RecordWriter::kBufferSize);
  o.writer.WriteRecord(1024);
  EXPECT_TRUE(o.bufferClear());
  o.record(1, 0x33);
  o.writer.FinishRecordFile();

  // Each model takes 26 bytes, a 2-byte number and a 24-byte name, so the header record is 88
  // bytes long. The records then start at 92, 95, 95 and 1119, and the table at 1120. The empty
  // record shares its offset with the one after it.
  const uint16_t header = 10 + 3 * 26;
  const uint16_t r2 = 4 + header, r3 = r2 + 3, r4 = r3, r5 = r4 + 1024, table = r5 + 1;
  FileBuilder expected;
  expected.u16(table).u16(2 * 6);
  expected.magic().u16(0x8003).u16(3);
  // The 24-character name fills its field, which leaves no room for a terminating zero. A reader
  // of the file has to stop at the field's width.
  expected.u16(4).text("OR-90", 24).u16(4).text(name24, 24).u16(5).text("DQ", 24);
  expected.raw(Filled(3, 0x11)).raw(Filled(1024, 0x55)).raw(Filled(1, 0x33));
  // Six entries for five records: the last one is the end of the data, so a record's length is the
  // next entry minus its own.
  expected.u16(4).u16(r2).u16(r3).u16(r4).u16(r5).u16(table);
  EXPECT_TRUE(SameBytes(expected.bytes, o.bytes()));
  EXPECT_EQ(o.output(), "");
}

TEST(RecordWriterTest, ThirtyNineModelsFillTheHeaderRecord) {
  Output o;
  FileBuilder entries;
  for (int i = 0; i < 39; ++i) {
    // The names come out 23 characters long for one-digit numbers and 24 for two-digit ones, so
    // none is cut by its field.
    const std::string name = "MODEL " + std::to_string(i) + std::string(16, 'N');
    o.models.AddModel(name.c_str(), static_cast<uint16_t>(2 + i));
    entries.u16(static_cast<uint16_t>(2 + i)).text(name, 24);
  }
  o.writer.StartRecordFile(o.header, o.models);
  EXPECT_TRUE(o.bufferClear());
  o.writer.FinishRecordFile();
  FileBuilder expected;
  // 10 + 39 * 26 = 1024, so the table starts at 4 + 1024 = 1028.
  expected.u16(4 + 1024).u16(4).magic().u16(0).u16(39).raw(entries.bytes).u16(4).u16(1028);
  EXPECT_TRUE(SameBytes(expected.bytes, o.bytes()));
  EXPECT_EQ(o.output(), "");
}

TEST(RecordWriterTest, DiscardingBeforeTheStartLeavesOnlyThePlaceholder) {
  Output o;
  o.diagnostics.report(test::TestMessage("earlier"));
  o.writer.discard();  // what the compilation does after every error
  o.models.AddModel("OR-90", 2);
  o.writer.StartRecordFile(o.header, o.models);
  o.record(5, 0x11);
  o.writer.FinishRecordFile();
  // The four zeros stand where the prefix would go. Neither the header record nor the five record
  // bytes nor a table may follow them.
  EXPECT_TRUE(SameBytes(Bytes(4, 0), o.bytes()));
  EXPECT_EQ(o.output(), "Error T.WD 0: earlier\r\n");
}

TEST(RecordWriterTest, DiscardingStopsTheRecordBytesTheTableAndThePrefix) {
  Output o;
  o.writer.StartRecordFile(o.header, o.models);
  o.record(2, 0x11);
  o.diagnostics.report(test::TestMessage("in a block"));
  o.writer.discard();
  // The bytes of this record are dropped, yet the buffer must still be cleared for the next one.
  o.record(3, 0x22);
  EXPECT_TRUE(o.bufferClear());
  o.record(4, 0x33);
  o.writer.FinishRecordFile();
  FileBuilder expected;
  // The header record and the first record were written before the discard and stay in the file.
  // The prefix keeps its zeros, so it points to no table.
  expected.u16(0).u16(0).magic().u16(0).u16(0).raw(Filled(2, 0x11));
  EXPECT_TRUE(SameBytes(expected.bytes, o.bytes()));
}

TEST(RecordWriterTest, NinetyNineBlocksMakeACompleteFile) {
  Output o;
  o.writer.StartRecordFile(o.header, o.models);
  // Lengths run 0, 1, 2, 3 and start over, which mixes empty records in. The fill is i + 1, so
  // every record has its own non-zero byte and a swap would show.
  for (size_t i = 0; i < 99; ++i) o.record(i % 4, static_cast<uint8_t>(i + 1));
  o.writer.FinishRecordFile();
  EXPECT_EQ(o.output(), "");

  FileBuilder records;
  std::vector<uint16_t> offsets = {4};
  uint16_t offset = 14;
  for (size_t i = 0; i < 99; ++i) {
    // The offset is noted before it is advanced, because an entry is the start of its record. The
    // 99 blocks add 147 bytes, so the table ends up at 14 + 147 = 161.
    offsets.push_back(offset);
    records.raw(Filled(i % 4, static_cast<uint8_t>(i + 1)));
    offset = static_cast<uint16_t>(offset + i % 4);
  }
  FileBuilder expected;
  // 101 entries: the header record, the 99 blocks and the end of the data.
  expected.u16(offset).u16(2 * 101).magic().u16(0).u16(0).raw(records.bytes);
  for (uint16_t v : offsets) expected.u16(v);
  expected.u16(offset);
  EXPECT_TRUE(SameBytes(expected.bytes, o.bytes()));
}

TEST(RecordWriterTest, TheHundredFirstRecordIsReportedEachTimeAndNoTableIsWritten) {
  Output o;
  o.writer.StartRecordFile(o.header, o.models);
  // With the header record these make 100 records, the most a file can hold.
  for (int i = 0; i < 99; ++i) o.record(1, 0x11);
  EXPECT_EQ(o.output(), "");
  o.position.line = 42;
  o.record(2, 0x22);  // record 101: still written, since no error came before it
  EXPECT_TRUE(o.bufferClear());
  o.position.line = 43;
  o.record(3, 0x33);
  o.writer.FinishRecordFile();
  EXPECT_EQ(o.output(),
            "Error T.WD 42: too many records in file\r\n"
            "Error T.WD 43: too many records in file\r\n");
  FileBuilder expected;
  // The two bytes of record 101 are there, the three of the record after it are not. The prefix
  // remains zero.
  expected.u16(0).u16(0).magic().u16(0).u16(0).raw(Filled(99, 0x11)).raw(Filled(2, 0x22));
  EXPECT_TRUE(SameBytes(expected.bytes, o.bytes()));
}

TEST(RecordWriterTest, RecordsAreCountedWhileTheErrorFlagIsSet) {
  Output o;
  o.writer.StartRecordFile(o.header, o.models);
  for (int i = 0; i < 10; ++i) o.record(1, 0x11);
  o.diagnostics.report(test::TestMessage("early"));
  // 10 + 89 blocks and the header record reach exactly 100. If counting had stopped at the error,
  // the next record would not be reported.
  for (int i = 0; i < 89; ++i) o.record(1, 0x11);
  EXPECT_EQ(o.output(), "Error T.WD 0: early\r\n");
  o.record(1, 0x11);  // record 101
  EXPECT_EQ(o.output(), "Error T.WD 0: early\r\nError T.WD 0: too many records in file\r\n");
}

TEST(RecordWriterTest, OffsetsUpTo65535FitAndOneByteMoreIsTooLarge) {
  // 4 + 10 + 63 * 1024 + 1009 = 65535: the table then starts at the last 16-bit offset.
  for (bool oneMore : {false, true}) {
    SCOPED_TRACE(oneMore ? "one byte more" : "exactly 65535");
    Output o;
    o.writer.StartRecordFile(o.header, o.models);
    for (int i = 0; i < 63; ++i) o.record(1024, 0x11);
    o.record(1009 + (oneMore ? 1 : 0), 0x22);
    o.record(0, 0x33);
    // Follows the record that went over the limit, to show that neither its bytes nor a second
    // message come out.
    if (oneMore) o.record(5, 0x44);
    o.writer.FinishRecordFile();
    const Bytes& file = o.bytes();
    if (!oneMore) {
      EXPECT_EQ(o.output(), "");
      // 66 records: the header, 63 of 1024 bytes, the one of 1009 bytes and the empty one.
      ASSERT_EQ(file.size(), 65535u + 2 * 67);
      EXPECT_EQ(format::getU16(&file[0]), 65535);
      EXPECT_EQ(format::getU16(&file[2]), 2 * 67);
      // Entry 0 is the header record and entries 1 to 63 are the 1024-byte ones, so entry 64 is
      // the 1009-byte record at 14 + 63 * 1024 = 64526. The empty record and the end of the data
      // both lie at 65535.
      EXPECT_EQ(format::getU16(&file[65535 + 2 * 64]), 64526);
      EXPECT_EQ(format::getU16(&file[65535 + 2 * 65]), 65535);
      EXPECT_EQ(format::getU16(&file[65535 + 2 * 66]), 65535);
    } else {
      EXPECT_EQ(o.output(), "Error T.WD 0: Compiled driver too large\r\n");
      EXPECT_TRUE(o.diagnostics.errorFlag());
      // The bounds leave open whether the record that crosses the limit is written: without it the
      // file has 64526 bytes, with its 1010 bytes 65536.
      ASSERT_GE(file.size(), 14u + 63 * 1024);
      EXPECT_LE(file.size(), 65536u);
      EXPECT_EQ(format::getU16(&file[0]), 0);
      EXPECT_EQ(format::getU16(&file[2]), 0);
    }
  }
}

TEST(RecordWriterTest, AFailedWriteIsReportedOnce) {
  Output o;
  // Prefix, header record and first record take 4 + 10 + 4 = 18 bytes, so the limit falls inside
  // the second record. The third record and the finish then must not report again.
  o.platform.failWriteAfterBytes = 20;
  o.writer.StartRecordFile(o.header, o.models);
  o.record(4, 0x11);
  o.record(4, 0x22);
  o.record(4, 0x33);
  o.writer.FinishRecordFile();
  EXPECT_EQ(o.output(), "Error T.WD 0: Cannot write output file\r\n");
  EXPECT_TRUE(o.diagnostics.errorFlag());
}

TEST(RecordWriterTest, AFailedMoveToTheStartIsReportedOnce) {
  Output o;
  // The prefix can be filled in only once the table's place is known, which takes a move back to
  // the start of the file.
  o.platform.failSeek = true;
  o.writer.StartRecordFile(o.header, o.models);
  o.record(4, 0x11);
  o.writer.FinishRecordFile();
  EXPECT_EQ(o.output(), "Error T.WD 0: Cannot write output file\r\n");
  EXPECT_TRUE(o.diagnostics.errorFlag());
}

}  // namespace
}  // namespace wdc
