// The three lists that connect the blocks: block names, model names and font commands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace wdc {

class Diagnostics;

// Names of TYPEFACE, TRANSLATES and WIDTHS blocks with their record numbers.
class SymbolTable {
 public:
  static constexpr size_t kNameLength = 32;

  SymbolTable(Platform& platform, Diagnostics& diagnostics)
      : platform_(platform), diagnostics_(diagnostics) {}
  ~SymbolTable();
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  void DefineSymbol(const char* name, uint16_t recordNumber);
  // The record number of the block of that name, or -1.
  int32_t LookupSymbol(const char* name) const;

 private:
  struct Node {
    uint16_t recordNumber;
    char name[kNameLength];
    Node* next;
    Node* sameHash;  // the next entry in the same bucket
  };
  // Names are unique, so a lookup may search a bucket instead of the whole list: a source
  // with many thousands of blocks still compiles in linear time.
  static constexpr size_t kBuckets = 1024;
  static size_t Bucket(const char* name, size_t length);

  Platform& platform_;
  Diagnostics& diagnostics_;
  Node first_{};
  Node* end_ = &first_;
  Node* buckets_[kBuckets] = {};
};

// Printer model names with the record numbers of their MODEL blocks, in definition order.
class ModelList {
 public:
  static constexpr size_t kNameLength = 24;
  // The header record has room for this many model entries.
  static constexpr size_t kMaxModels = 39;

  ModelList(Platform& platform, Diagnostics& diagnostics)
      : platform_(platform), diagnostics_(diagnostics) {}
  ~ModelList();
  ModelList(const ModelList&) = delete;
  ModelList& operator=(const ModelList&) = delete;

  void AddModel(const char* name, uint16_t recordNumber);

  struct Entry {
    uint16_t recordNumber;
    char name[kNameLength];  // zero-padded, no terminator when full
  };
  template <typename Visit>
  void forEach(Visit visit) const {
    for (const Node* n = &first_; n->next != nullptr; n = n->next) visit(n->entry);
  }
  size_t count() const { return count_; }

 private:
  struct Node {
    Entry entry;
    Node* next;
  };
  Platform& platform_;
  Diagnostics& diagnostics_;
  Node first_{};
  Node* end_ = &first_;
  size_t count_ = 0;
};

// Every distinct font command, numbered from 22 in the order of its first COMMAND line.
class FontCommandList {
 public:
  static constexpr int kFirstCommandNumber = 22;
  // The commands record counts its commands in one byte.
  static constexpr int kMaxCommands = 255 - kFirstCommandNumber;
  static constexpr size_t kCommandLength = 256;

  FontCommandList(Platform& platform, Diagnostics& diagnostics)
      : platform_(platform), diagnostics_(diagnostics) {}
  ~FontCommandList();
  FontCommandList(const FontCommandList&) = delete;
  FontCommandList& operator=(const FontCommandList&) = delete;

  void DefineFontCommand(const char* text);
  // The command number (22 and up) of the command `text` decodes to, or -1.
  int32_t LookupFontCommand(const char* text) const;

  struct Entry {
    uint16_t index;
    uint16_t length;
    char bytes[kCommandLength];
  };
  template <typename Visit>
  void forEach(Visit visit) const {
    for (const Node* n = &first_; n->next != nullptr; n = n->next) visit(n->entry);
  }
  int count() const { return nextIndex_; }

 private:
  struct Node {
    Entry entry;
    Node* next;
  };
  int32_t find(const char* bytes, int length) const;

  Platform& platform_;
  Diagnostics& diagnostics_;
  Node first_{};
  Node* end_ = &first_;
  uint16_t nextIndex_ = 0;
  bool called_ = false;
};

}  // namespace wdc
