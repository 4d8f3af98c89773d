// The three lists that connect the blocks: block names, model names and font commands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/entry_list.h"
#include "base/limits.h"
#include "output/record_format.h"
#include "platform/platform.h"
#include "source/walk_observer.h"

namespace wdc {

class Diagnostics;

// Names of TYPEFACE, TRANSLATES and WIDTHS blocks with their record numbers.
class SymbolTable {
 public:
  static constexpr size_t kNameLength = 32;

  SymbolTable(Platform& platform, Diagnostics& diagnostics)
      : diagnostics_(diagnostics), entries_(platform) {}
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // True when the name was entered.
  bool DefineSymbol(const char* name, uint16_t recordNumber);
  // The record number of the block of that name, or -1.
  int32_t LookupSymbol(const char* name) const;

 private:
  struct Entry {
    uint16_t recordNumber;
    char name[kNameLength];
    const Entry* sameHash;  // the next entry in the same bucket
  };
  // Names are unique, so a lookup may search a bucket instead of the whole list: a source
  // with many thousands of blocks still compiles in linear time.
  static constexpr size_t kBuckets = limits::kSymbolBuckets;
  static size_t Bucket(const char* name, size_t length);

  Diagnostics& diagnostics_;
  EntryList<Entry> entries_;
  const Entry* buckets_[kBuckets] = {};
};

// Printer model names with the record numbers of their MODEL blocks, in definition order:
// the entries of the header record.
class ModelList : public EntryList<format::ModelEntry> {
 public:
  using Entry = format::ModelEntry;
  static constexpr size_t kNameLength = format::kModelNameSize;
  // The header record has room for this many model entries.
  static constexpr size_t kMaxModels = 39;
  static_assert(format::kHeaderFieldsSize + kMaxModels * format::kModelEntrySize <=
                format::kRecordBufferSize);

  ModelList(Platform& platform, Diagnostics& diagnostics)
      : EntryList(platform), diagnostics_(diagnostics) {}

  void AddModel(const char* name, uint16_t recordNumber);

 private:
  Diagnostics& diagnostics_;
};

// Every distinct font command, numbered from 22 in the order of its first COMMAND line.
class FontCommandList {
 public:
  static constexpr int kFirstCommandNumber = 22;
  // The commands record counts its commands in one byte.
  static constexpr int kMaxCommands = 255 - kFirstCommandNumber;
  static constexpr size_t kCommandLength = 256;

  FontCommandList(Platform& platform, Diagnostics& diagnostics)
      : diagnostics_(diagnostics), entries_(platform) {}

  void DefineFontCommand(const char* text);
  // The command number (22 and up) of the command `text` decodes to, or -1.
  // A watching tool is told of the escapes of `text` that are no byte.
  int32_t LookupFontCommand(const char* text, WalkObserver* observer = nullptr) const;

  struct Entry {
    uint16_t index;
    uint16_t length;
    char bytes[kCommandLength];
  };
  template <typename Visit>
  void forEach(Visit visit) const {
    entries_.forEach(visit);
  }
  int count() const { return nextIndex_; }

 private:
  int32_t find(const char* bytes, int length) const;

  Diagnostics& diagnostics_;
  EntryList<Entry> entries_;
  uint16_t nextIndex_ = 0;
  bool called_ = false;
};

}  // namespace wdc
