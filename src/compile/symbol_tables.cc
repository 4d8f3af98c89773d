// Linked lists of block names, model names and font commands, with their limits.
#include "compile/symbol_tables.h"

#include <cstring>

#include "base/diagnostics.h"
#include "base/messages.h"
#include "base/status.h"
#include "source/values.h"

namespace wdc {
namespace {

// Length of a name field's text: up to its first zero byte, at most the field width.
size_t FieldLength(const char* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return n;
}

}  // namespace

bool SymbolTable::DefineSymbol(const char* name, uint16_t recordNumber) {
  size_t length = std::strlen(name);
  if (length > kNameLength) {
    diagnostics_.report(msg::kSymbolNameTooLong);
    return false;
  }
  if (LookupSymbol(name) != status::kNotFound) {
    diagnostics_.reportFormatted(msg::kSymbolAlreadyDefined, {name});
    return false;
  }
  Entry& e = entries_.pending();
  std::memset(e.name, 0, kNameLength);
  std::memcpy(e.name, name, length);
  e.recordNumber = recordNumber;
  if (!entries_.append()) {
    diagnostics_.report(msg::kOutOfMemory);
    return false;
  }
  const Entry*& bucket = buckets_[Bucket(name, length)];
  e.sameHash = bucket;
  bucket = &e;
  return true;
}

size_t SymbolTable::Bucket(const char* name, size_t length) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(name[i])) * 16777619u;
  return h % kBuckets;
}

int32_t SymbolTable::LookupSymbol(const char* name) const {
  size_t length = std::strlen(name);
  if (length > kNameLength) return status::kNotFound;  // no stored name is that long
  for (const Entry* n = buckets_[Bucket(name, length)]; n != nullptr; n = n->sameHash) {
    if (FieldLength(n->name, kNameLength) == length && std::memcmp(n->name, name, length) == 0) {
      return n->recordNumber;
    }
  }
  return status::kNotFound;
}

void ModelList::AddModel(const char* name, uint16_t recordNumber) {
  size_t length = std::strlen(name);
  if (length > kNameLength) {
    diagnostics_.report(msg::kModelNameTooLong);
    return;
  }
  if (count() == kMaxModels) {
    diagnostics_.report(msg::kTooManyModelNames);
    return;
  }
  Entry& e = pending();
  std::memset(e.name, 0, kNameLength);
  std::memcpy(e.name, name, length);
  e.recordNumber = recordNumber;
  if (!append()) diagnostics_.report(msg::kOutOfMemory);
}

int32_t FontCommandList::find(const char* bytes, int length) const {
  int32_t found = status::kNotFound;
  entries_.forEach([&](const Entry& e) {
    if (found == status::kNotFound && e.length == length &&
        std::memcmp(e.bytes, bytes, static_cast<size_t>(length)) == 0) {
      found = e.index + kFirstCommandNumber;
    }
  });
  return found;
}

int32_t FontCommandList::LookupFontCommand(const char* text, WalkObserver* observer) const {
  char work[kCommandLength] = {};
  std::strncpy(work, text, kCommandLength - 1);
  int length = decodeEscapes(work, diagnostics_, observer);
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
  // The entry is filled first, so that its decoding reports a faulty escape even when the
  // heap then has no room for it.
  Entry& e = entries_.pending();
  std::memset(e.bytes, 0, kCommandLength);
  std::strncpy(e.bytes, text, kCommandLength - 1);
  e.length = static_cast<uint16_t>(decodeEscapes(e.bytes, diagnostics_));
  e.index = nextIndex_;
  if (!entries_.append()) {
    diagnostics_.report(msg::kOutOfMemory);
    return;
  }
  ++nextIndex_;
}

}  // namespace wdc
