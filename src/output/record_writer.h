// Writes the compiled driver: file prefix, header record, the block records and the table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/entry_list.h"
#include "output/record_format.h"
#include "platform/platform.h"

namespace wdc {

class Diagnostics;

struct HeaderFields {
  char magic[format::kMagicSize] = {};
  uint16_t globalFlags = 0;
};

class RecordWriter {
 public:
  RecordWriter(Platform& platform, Diagnostics& diagnostics)
      : platform_(platform), diagnostics_(diagnostics) {}

  void setOutput(FileHandle file) { file_ = file; }

  void StartRecordFile(const HeaderFields& header, const EntryList<format::ModelEntry>& models);
  // Hands over the first `length` bytes of the record buffer as the next record.
  void WriteRecord(size_t length);
  void FinishRecordFile();

  // The record buffer, all zeros whenever a block compiler starts.
  uint8_t* buffer() { return buffer_; }
  static constexpr size_t kBufferSize = format::kRecordBufferSize;

  // Reports a failed write of the output once; later failures add no message.
  void reportWriteFailure();
  // From now on records are counted and checked but no longer written, and the file is
  // left unfinished: its owner deletes it. The prefix placeholder is written regardless.
  void discard() { discarded_ = true; }

 private:
  void writeBytes(const uint8_t* bytes, size_t count);

  Platform& platform_;
  Diagnostics& diagnostics_;
  FileHandle file_ = kNoFile;
  uint8_t buffer_[format::kRecordBufferSize] = {};
  uint32_t recordCount_ = 0;
  uint32_t runningOffset_ = 0;
  uint16_t table_[format::kMaxRecords + 1] = {};
  bool writeFailed_ = false;
  bool tooLarge_ = false;
  bool discarded_ = false;
};

}  // namespace wdc
