// In-memory files and heap with fault injection, so the whole compiler runs in tests.
#include "hosts/memory_platform.h"

#include <cstdlib>
#include <cstring>

namespace wdc {
namespace {

// Keeps files as byte vectors in a map and hands out handles that are indexes into open_. Entries
// there are marked unused but not erased, so a stale handle is refused and its number is not given
// out again. The file methods run call() first, which counts them and may take the snapshot, and
// then apply the injected faults. An output grows under a temporary name, visible in files, until
// commitOutput moves its bytes to the target or discardOutput erases them.
constexpr int kFailed = -1;

}  // namespace

MemoryPlatform::~MemoryPlatform() {
  // Blocks the run did not release are freed here.
  for (auto& [block, size] : blocks_) std::free(block);
}

void MemoryPlatform::writeConsole(const char* bytes, size_t count) { console.append(bytes, count); }

std::string MemoryPlatform::TemporaryName(const std::string& target, int number) {
  return target + ".~" + std::to_string(number);
}

void MemoryPlatform::call() {
  ++calls;
  // Equality makes the snapshot happen once, and the call then goes on as usual. The count starts
  // at 1, so the default of -1 is not met.
  if (calls == stopAtCall) {
    filesAtStop = files;
    stopped = true;
  }
}

// The pointer holds only until the next push_back to open_, which may move the entries.
MemoryPlatform::Open* MemoryPlatform::find(FileHandle file) {
  if (file < 0 || static_cast<size_t>(file) >= open_.size()) return nullptr;
  Open& open = open_[static_cast<size_t>(file)];
  return open.inUse ? &open : nullptr;
}

bool MemoryPlatform::startPass(Open* o) {
  // Counted before the name is looked up, so opening a missing file uses up a number too.
  ++opensForReading;
  o->position = 0;
  o->failingReads = opensForReading == failReadOnOpenNumber;
  return opensForReading != failOpenForReadingNumber;
}

int MemoryPlatform::openForReading(const char* name, FileHandle* file) {
  call();
  Open o;
  o.name = name;
  o.inUse = true;
  if (!startPass(&o)) return kFailed;
  if (files.find(name) == files.end()) return kFailed;
  open_.push_back(o);
  *file = static_cast<FileHandle>(open_.size() - 1);
  return 0;
}

int MemoryPlatform::createOutput(const char* target, FileHandle source, FileHandle* file) {
  call();
  if (failCreate) return kFailed;
  const Open* s = find(source);
  // An output aimed at its own open source is refused; with no valid source handle there is
  // nothing to compare.
  if (s != nullptr && s->name == target) return kFailed;
  Open o;
  o.name = TemporaryName(target, ++outputs_);
  o.inUse = true;
  o.writable = true;
  files[o.name].clear();
  open_.push_back(o);
  *file = static_cast<FileHandle>(open_.size() - 1);
  return 0;
}

int MemoryPlatform::commitOutput(FileHandle file, const char* target) {
  call();
  Open* o = find(file);
  if (o == nullptr || !o->writable) return kFailed;
  o->inUse = false;
  auto it = files.find(o->name);
  // On a failed commit the temporary file goes and the target keeps its earlier bytes.
  if (failClose || it == files.end()) {
    files.erase(o->name);
    return kFailed;
  }
  Bytes bytes = std::move(it->second);
  files.erase(it);
  files[target] = std::move(bytes);
  return 0;
}

int MemoryPlatform::discardOutput(FileHandle file) {
  call();
  Open* o = find(file);
  if (o == nullptr || !o->writable) return kFailed;
  o->inUse = false;
  files.erase(o->name);
  return 0;
}

int MemoryPlatform::read(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) {
  call();
  Open* o = find(file);
  if (o == nullptr) return kFailed;
  if (o->failingReads && static_cast<int64_t>(o->position) >= failReadAfterBytes) return kFailed;
  const Bytes& data = files[o->name];
  size_t n = o->position < data.size() ? data.size() - o->position : 0;
  if (n > capacity) n = capacity;
  if (readChunk != 0 && n > readChunk) n = readChunk;
  // Cuts the read at the limit so that the fault comes at an exact byte. With a limit of 10, reads
  // of 8 from a longer file deliver 8, then 2, and the third fails above. A limit left at -1 fails
  // the first read.
  if (o->failingReads && static_cast<int64_t>(o->position + n) > failReadAfterBytes) {
    n = static_cast<size_t>(failReadAfterBytes) - o->position;
  }
  if (n > 0) std::memcpy(buffer, data.data() + o->position, n);
  o->position += n;
  *count = n;
  return 0;
}

int MemoryPlatform::write(FileHandle file, const uint8_t* bytes, size_t count) {
  call();
  Open* o = find(file);
  if (o == nullptr || !o->writable) return kFailed;
  // The total runs over all outputs, and a write that would cross the limit is refused whole: with
  // a limit of 10, two writes of 6 leave 6 bytes.
  if (failWriteAfterBytes >= 0 &&
      bytesWritten_ + static_cast<int64_t>(count) > failWriteAfterBytes) {
    return kFailed;
  }
  bytesWritten_ += static_cast<int64_t>(count);
  Bytes& data = files[o->name];
  // Grows only, so writing again after a move to the start overwrites in place and keeps the bytes
  // beyond.
  if (data.size() < o->position + count) data.resize(o->position + count);
  std::memcpy(data.data() + o->position, bytes, count);
  o->position += count;
  return 0;
}

int MemoryPlatform::seekToStart(FileHandle file) {
  call();
  Open* o = find(file);
  if (o == nullptr) return kFailed;
  // Rewinding a source counts as a new opening and can fail like one.
  if (!o->writable) return startPass(o) ? 0 : kFailed;
  if (failSeek) return kFailed;
  o->position = 0;
  return 0;
}

int MemoryPlatform::close(FileHandle file) {
  call();
  Open* o = find(file);
  // Outputs cannot be closed here; they end by commit or discard.
  if (o == nullptr || o->writable) return kFailed;
  o->inUse = false;
  return 0;
}

int MemoryPlatform::remove(const char* name) {
  call();
  return files.erase(name) == 1 ? 0 : kFailed;
}

void* MemoryPlatform::allocate(size_t size) {
  // Counts down to zero and stays there: from 2, two allocations succeed and every later one
  // fails.
  if (allocationsBeforeFailure == 0) return nullptr;
  if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  blocks_[block] = size;
  ++liveAllocations;
  allocatedBytes_ += static_cast<int64_t>(size);
  if (allocatedBytes_ > peakAllocatedBytes) peakAllocatedBytes = allocatedBytes_;
  return block;
}

void MemoryPlatform::release(void* block) {
  auto it = blocks_.find(block);
  // Null and blocks not handed out here, or already released, are ignored.
  if (it == blocks_.end()) return;
  allocatedBytes_ -= static_cast<int64_t>(it->second);
  --liveAllocations;
  blocks_.erase(it);
  std::free(block);
}

int MemoryPlatform::currentDirectory(char* buffer, size_t capacity) {
  if (directory.size() + 1 > capacity) return kFailed;
  std::memcpy(buffer, directory.c_str(), directory.size() + 1);
  return 0;
}

size_t MemoryPlatform::openFiles() const {
  size_t n = 0;
  for (const Open& o : open_) n += o.inUse ? 1 : 0;
  return n;
}

}  // namespace wdc
