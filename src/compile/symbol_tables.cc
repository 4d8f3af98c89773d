// Linked lists of block names, model names and font commands, with their limits.
#include "compile/symbol_tables.h"

#include <cstring>
#include <new>

#include "source/diagnostics.h"
#include "source/messages.h"
#include "source/status.h"
#include "source/values.h"

namespace wdc {
namespace {

// Takes a fresh end node from the heap; nullptr when the heap is exhausted.
template <typename Node>
Node* NewEndNode(Platform& platform) {
  void* block = platform.allocate(sizeof(Node));
  if (block == nullptr) return nullptr;
  return new (block) Node{};
}

template <typename Node>
void ReleaseNodes(Platform& platform, Node& first) {
  Node* n = first.next;
  while (n != nullptr) {
    Node* next = n->next;
    n->~Node();
    platform.release(n);
    n = next;
  }
  first.next = nullptr;
}

// Length of a name field's text: up to its first zero byte, at most the field width.
size_t FieldLength(const char* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return n;
}

}  // namespace

SymbolTable::~SymbolTable() { ReleaseNodes(platform_, first_); }

void SymbolTable::DefineSymbol(const char* name, uint16_t recordNumber) {
  size_t length = std::strlen(name);
  if (length > kNameLength) {
    diagnostics_.report(msg::kSymbolNameTooLong);
    return;
  }
  if (LookupSymbol(name) != status::kNotFound) {
    diagnostics_.reportFormatted(msg::kSymbolAlreadyDefined, {name});
    return;
  }
  Node* fresh = NewEndNode<Node>(platform_);
  if (fresh == nullptr) {
    diagnostics_.report(msg::kOutOfMemory);
    return;
  }
  std::memset(end_->name, 0, kNameLength);
  std::memcpy(end_->name, name, length);
  end_->recordNumber = recordNumber;
  Node*& bucket = buckets_[Bucket(name, length)];
  end_->sameHash = bucket;
  bucket = end_;
  end_->next = fresh;
  end_ = fresh;
}

size_t SymbolTable::Bucket(const char* name, size_t length) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(name[i])) * 16777619u;
  return h % kBuckets;
}

int32_t SymbolTable::LookupSymbol(const char* name) const {
  size_t length = std::strlen(name);
  if (length > kNameLength) return status::kNotFound;  // no stored name is that long
  for (const Node* n = buckets_[Bucket(name, length)]; n != nullptr; n = n->sameHash) {
    if (FieldLength(n->name, kNameLength) == length && std::memcmp(n->name, name, length) == 0) {
      return n->recordNumber;
    }
  }
  return status::kNotFound;
}

ModelList::~ModelList() { ReleaseNodes(platform_, first_); }

void ModelList::AddModel(const char* name, uint16_t recordNumber) {
  size_t length = std::strlen(name);
  if (length > kNameLength) {
    diagnostics_.report(msg::kModelNameTooLong);
    return;
  }
  if (count_ == kMaxModels) {
    diagnostics_.report(msg::kTooManyModelNames);
    return;
  }
  Node* fresh = NewEndNode<Node>(platform_);
  if (fresh == nullptr) {
    diagnostics_.report(msg::kOutOfMemory);
    return;
  }
  std::memset(end_->entry.name, 0, kNameLength);
  std::memcpy(end_->entry.name, name, length);
  end_->entry.recordNumber = recordNumber;
  end_->next = fresh;
  end_ = fresh;
  ++count_;
}

FontCommandList::~FontCommandList() { ReleaseNodes(platform_, first_); }

int32_t FontCommandList::find(const char* bytes, int length) const {
  for (const Node* n = &first_; n->next != nullptr; n = n->next) {
    if (n->entry.length == length &&
        std::memcmp(n->entry.bytes, bytes, static_cast<size_t>(length)) == 0) {
      return n->entry.index + kFirstCommandNumber;
    }
  }
  return status::kNotFound;
}

int32_t FontCommandList::LookupFontCommand(const char* text) const {
  char work[kCommandLength] = {};
  std::strncpy(work, text, kCommandLength - 1);
  int length = decodeEscapes(work, diagnostics_);
  return find(work, length);
}

void FontCommandList::DefineFontCommand(const char* text) {
  // Every call but the very first looks the text up, also after a first call that made
  // no entry: the lookup's decoding reports a faulty escape once more.
  bool first = !called_;
  called_ = true;
  if (!first && LookupFontCommand(text) != status::kNotFound) {
    diagnostics_.reportFormatted(msg::kCommandAlreadyDefined, {text});
    return;
  }
  if (nextIndex_ == kMaxCommands) {
    diagnostics_.report(msg::kTooManyFontCommands);
    return;
  }
  // The end node is filled first; it becomes an entry only when its successor exists.
  Entry& e = end_->entry;
  std::memset(e.bytes, 0, kCommandLength);
  std::strncpy(e.bytes, text, kCommandLength - 1);
  e.length = static_cast<uint16_t>(decodeEscapes(e.bytes, diagnostics_));
  Node* fresh = NewEndNode<Node>(platform_);
  if (fresh == nullptr) {
    diagnostics_.report(msg::kOutOfMemory);
    return;
  }
  e.index = nextIndex_++;
  end_->next = fresh;
  end_ = fresh;
}

}  // namespace wdc
