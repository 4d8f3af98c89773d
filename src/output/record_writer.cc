// The record container: records back to back, the offset table behind them, the prefix.
#include "output/record_writer.h"

#include <cstring>

#include "base/diagnostics.h"
#include "base/messages.h"

namespace wdc {

using namespace format;

// Streams each record to the output as it arrives and keeps just its offset in memory, so the
// table goes behind the last record and the prefix is filled in after a seek back to the start.
// StartRecordFile comes first, then a WriteRecord for each block whose bytes the caller has put in
// the shared buffer, then FinishRecordFile. A failed write or a passed limit sets the discard
// state, after which records are still counted but no longer written.
void RecordWriter::reportWriteFailure() {
  if (writeFailed_) return;
  writeFailed_ = true;
  discard();
  diagnostics_.report(msg::kCannotWriteOutput);
}

void RecordWriter::writeBytes(const uint8_t* bytes, size_t count) {
  if (writeFailed_) return;
  if (platform_.write(file_, bytes, count) != 0) reportWriteFailure();
}

void RecordWriter::StartRecordFile(const HeaderFields& header,
                                   const EntryList<ModelEntry>& models) {
  std::memset(buffer_, 0, sizeof(buffer_));
  writeBytes(buffer_, kPrefixSize);  // the prefix placeholder, filled in at the end
  runningOffset_ = kPrefixSize;
  recordCount_ = 0;

  uint16_t modelCount = 0;
  models.forEach([&](const ModelEntry& e) {
    uint8_t* entry = buffer_ + kHeaderFieldsSize + kModelEntrySize * modelCount;
    // An entry that would pass the end of the buffer is neither copied nor counted; 39 entries
    // fill it exactly, 10 + 39 * 26 = 1024.
    if (entry + kModelEntrySize > buffer_ + sizeof(buffer_)) return;
    putU16(entry, e.recordNumber);
    std::memcpy(entry + 2, e.name, kModelNameSize);
    ++modelCount;
  });
  std::memcpy(buffer_, header.magic, kMagicSize);
  putU16(buffer_ + kHeaderFlagsOffset, header.globalFlags);
  putU16(buffer_ + kHeaderModelCountOffset, modelCount);
  WriteRecord(kHeaderFieldsSize + kModelEntrySize * modelCount);
}

void RecordWriter::WriteRecord(size_t length) {
  if (length > sizeof(buffer_)) length = sizeof(buffer_);
  // An end offset of 65535 still fits: at offset 65000 a record of 535 bytes passes and one of 536
  // does not.
  if (runningOffset_ + length > kMaxFileOffset && !tooLarge_) {
    // Offsets are 16-bit: a driver that would pass them cannot be written.
    tooLarge_ = true;
    diagnostics_.report(msg::kDriverTooLarge);
    discard();
  }
  if (!discarded_) writeBytes(buffer_, length);
  if (recordCount_ < kMaxRecords) table_[recordCount_] = static_cast<uint16_t>(runningOffset_);
  runningOffset_ += static_cast<uint32_t>(length);
  ++recordCount_;
  if (recordCount_ > kMaxRecords) {
    diagnostics_.report(msg::kTooManyRecords);
    discard();
  }
  // The next block starts from zeros, so nothing of this record may stay behind.
  std::memset(buffer_, 0, sizeof(buffer_));
}

void RecordWriter::FinishRecordFile() {
  if (discarded_ || recordCount_ > kMaxRecords) return;
  // The extra entry is the table's own offset, which also ends the last record; 3 records give 4
  // entries and a table size of 8.
  table_[recordCount_] = static_cast<uint16_t>(runningOffset_);
  size_t entries = recordCount_ + 1;
  uint8_t bytes[2 * (kMaxRecords + 1)];
  for (size_t i = 0; i < entries; ++i) putU16(bytes + 2 * i, table_[i]);
  writeBytes(bytes, 2 * entries);

  uint8_t prefix[kPrefixSize];
  putU16(prefix, static_cast<uint16_t>(runningOffset_));
  putU16(prefix + 2, static_cast<uint16_t>(2 * entries));
  if (!writeFailed_ && platform_.seekToStart(file_) != 0) reportWriteFailure();
  writeBytes(prefix, kPrefixSize);
}

}  // namespace wdc
