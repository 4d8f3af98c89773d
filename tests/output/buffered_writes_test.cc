// The host's write-behind: what the files hold at the end, and which system calls it took.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hosts/buffered_platform.h"

namespace wdc {
namespace {

// Files as strings with a position each; every system call is logged.
class LoggingHost : public BufferedPlatform {
 public:
  void writeConsole(const char*, size_t) override {}
  int openForReading(const char*, FileHandle*) override { return -1; }
  int createOutput(const char*, FileHandle, FileHandle* file) override {
    *file = next_++;
    // Tells the base class that the file is new, so that a rewrite of its start can stay in the
    // buffer. File 5 in the last test skips this call and costs a real seek.
    startedOutput(*file);
    return 0;
  }
  // Pushes out whatever the base class still holds. Until then the logged calls and the stored
  // bytes may lag behind what was written.
  int commitOutput(FileHandle file, const char*) override { return finishBuffers(file); }
  int discardOutput(FileHandle file) override {
    dropBuffers(file);
    return 0;
  }
  int remove(const char*) override { return 0; }
  void* allocate(size_t) override { return nullptr; }
  void release(void*) override {}
  int currentDirectory(char*, size_t) override { return -1; }

  std::map<FileHandle, std::string> files;
  std::vector<std::string> calls;

 protected:
  int systemRead(FileHandle, uint8_t*, size_t, size_t*) override { return -1; }
  int systemWrite(FileHandle file, const uint8_t* bytes, size_t count) override {
    calls.push_back("write " + std::to_string(file) + " " + std::to_string(count));
    std::string& f = files[file];
    size_t& at = pos_[file];
    // Grows the string only when the write passes its end, so that a rewrite of the start keeps
    // the tail: "X" written at 0 over "abc" leaves "Xbc".
    if (f.size() < at + count) f.resize(at + count);
    f.replace(at, count, reinterpret_cast<const char*>(bytes), count);
    at += count;
    return 0;
  }
  int systemSeekToStart(FileHandle file) override {
    calls.push_back("seek " + std::to_string(file));
    pos_[file] = 0;
    return 0;
  }
  int systemClose(FileHandle) override { return 0; }

 private:
  FileHandle next_ = 1;
  // A file's first use creates its entry with position 0, so files 5 and 7 can be written without
  // having been created.
  std::map<FileHandle, size_t> pos_;
};

void Put(Platform& p, FileHandle file, const std::string& text) {
  ASSERT_EQ(p.write(file, reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0);
}

TEST(BufferedWrites, APrefixFilledInAtTheEndGoesOutWithTheRestInOneWrite) {
  LoggingHost host;
  FileHandle out = kNoFile;
  ASSERT_EQ(host.createOutput("A", kNoFile, &out), 0);
  Put(host, out, "....records");
  ASSERT_EQ(host.seekToStart(out), 0);
  Put(host, out, "HEAD");
  ASSERT_EQ(host.commitOutput(out, "A"), 0);
  EXPECT_EQ(host.files[out], "HEADrecords");
  // The eleven bytes are the four dots, replaced by "HEAD" while still held, and the seven of
  // "records". No seek may show up here.
  EXPECT_EQ(host.calls, std::vector<std::string>{"write 1 11"});
}

TEST(BufferedWrites, AFileWrittenOnAfterItsStartWasRewrittenContinuesWhereTheRewriteEnds) {
  LoggingHost host;
  FileHandle out = kNoFile;
  FileHandle other = 7;
  ASSERT_EQ(host.createOutput("A", kNoFile, &out), 0);
  Put(host, out, "abcdef");
  ASSERT_EQ(host.seekToStart(out), 0);
  Put(host, out, "XY");
  Put(host, other, "o");  // the held bytes go out before the other file's
  // The rewrite stopped after two bytes, so "Z" belongs at offset 2, over the "c", and not at the
  // old end behind "f".
  Put(host, out, "Z");
  ASSERT_EQ(host.commitOutput(out, "A"), 0);
  ASSERT_EQ(host.commitOutput(other, "B"), 0);
  EXPECT_EQ(host.files[out], "XYZdef");
  EXPECT_EQ(host.files[other], "o");
}

TEST(BufferedWrites, AFileLargerThanTheBufferIsRewrittenThroughTheSystem) {
  LoggingHost host;
  FileHandle out = kNoFile;
  ASSERT_EQ(host.createOutput("A", kNoFile, &out), 0);
  const std::string body(limits::kHostWriteBehindSize + 10, 'b');
  Put(host, out, body);
  ASSERT_EQ(host.seekToStart(out), 0);
  Put(host, out, "HEAD");
  ASSERT_EQ(host.commitOutput(out, "A"), 0);
  EXPECT_EQ(host.files[out], "HEAD" + body.substr(4));
  // The body is 65546 bytes: a full buffer of 65536 goes out, and the other 10 have to follow
  // before the seek. The start has left the buffer by then, so "HEAD" needs a system seek and a
  // write of its own.
  const std::vector<std::string> calls = {"write 1 65536", "write 1 10", "seek 1", "write 1 4"};
  EXPECT_EQ(host.calls, calls);
}

TEST(BufferedWrites, AFileNotCreatedHereIsMovedToItsStartByTheSystem) {
  LoggingHost host;
  Put(host, 5, "abc");
  ASSERT_EQ(host.seekToStart(5), 0);
  Put(host, 5, "X");
  ASSERT_EQ(host.commitOutput(5, "A"), 0);
  EXPECT_EQ(host.files[5], "Xbc");
  // The held "abc" must go out before the seek, or it would land at the wrong position.
  const std::vector<std::string> calls = {"write 5 3", "seek 5", "write 5 1"};
  EXPECT_EQ(host.calls, calls);
}

}  // namespace
}  // namespace wdc
