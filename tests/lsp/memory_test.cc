// Running out of memory while a document is read again: the world keeps the old reading
// whole, never new bytes with an old line index.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "lsp/world.h"

namespace {

// Allocations left before one fails; negative: none fails.
long allocationsLeft = -1;

void* Allocate(size_t size) {
  if (allocationsLeft == 0) throw std::bad_alloc();
  if (allocationsLeft > 0) --allocationsLeft;
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
// The forms that return nullptr: every allocation of the program comes from the one pair.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace wdc::test {
namespace {

TEST(OutOfMemory, AFailedReadingLeavesTheOldDocumentWhole) {
  const std::string uri = "file:///work/prn.wd";
  const std::string before = "COMMANDS\r\n    RESET <27>E\r\nEND_COMMANDS\r\n";
  // Longer than any short-string buffer, and with more lines, so that a stale index shows.
  std::string after = "! " + std::string(200, 'x') + "\r\nCOMMANDS\r\n";
  for (int i = 0; i < 50; ++i) after += "    RESET <27>E\r\n";
  after += "END_COMMANDS\r\n";
  bool succeeded = false;
  for (long fail = 0; !succeeded && fail < 100000; ++fail) {
    lsp::World world;
    world.Set(uri, before, 1);
    allocationsLeft = fail;
    try {
      world.Set(uri, after, 2);
      succeeded = true;
    } catch (const std::bad_alloc&) {
    }
    allocationsLeft = -1;
    const lsp::Document* d = world.Find(uri);
    ASSERT_NE(d, nullptr);
    const std::string& text = succeeded ? after : before;
    ASSERT_EQ(d->editorText(), text) << fail;
    ASSERT_EQ(d->bytes, text) << fail;
    ASSERT_EQ(d->version, succeeded ? 2 : 1);
    // The index is over these bytes: its last line ends where they do.
    uint32_t lines = static_cast<uint32_t>(d->index.lineCount());
    ASSERT_EQ(d->index.ToOffset({lines, 0}), text.size()) << fail;
    ASSERT_EQ(d->index.ToPosition(text.size()).line, lines - 1) << fail;
  }
  EXPECT_TRUE(succeeded);
}

}  // namespace
}  // namespace wdc::test
