// The platform of a Windows host: the console, files through the wide-character API, the heap
// and the current drive and directory.
#pragma once

#include <string>

#include "hosts/buffered_platform.h"
#include "hosts/file_replacement.h"

namespace wdc {

class WindowsPlatform : public BufferedPlatform {
 public:
  WindowsPlatform();
  WindowsPlatform(const WindowsPlatform&) = delete;
  WindowsPlatform& operator=(const WindowsPlatform&) = delete;
  ~WindowsPlatform() override;

  void writeConsole(const char* bytes, size_t count) override;
  int openForReading(const char* name, FileHandle* file) override;
  int createOutput(const char* target, FileHandle source, FileHandle* file) override;
  int commitOutput(FileHandle file, const char* target) override;
  int discardOutput(FileHandle file) override;
  int remove(const char* name) override;
  void* allocate(size_t size) override;
  void release(void* block) override;
  int currentDirectory(char* buffer, size_t capacity) override;
  char currentDrive() const override;

 protected:
  int systemRead(FileHandle file, uint8_t* buffer, size_t capacity, size_t* count) override;
  int systemWrite(FileHandle file, const uint8_t* bytes, size_t count) override;
  int systemSeekToStart(FileHandle file) override;
  int systemClose(FileHandle file) override;

 private:
  // Win32 handles behind the small numbers the compiler knows files by.
  static constexpr int kMaxFiles = 8;
  void* handles_[kMaxFiles];
  FileHandle adopt(void* handle);
  void* handleOf(FileHandle file) const;
  int closeHandle(FileHandle file);

  // The output being written, which takes its target's place when complete; its handle is
  // the replacement's, lent to the table above.
  FileHandle outputFile_ = kNoFile;
  FileReplacement output_;
};

// The command tail of this process: its arguments as Windows splits its UTF-16 command line,
// joined with single blanks, each in code page 850 where the code page can spell it and in
// UTF-8 otherwise (the bytes a POSIX host would pass).
std::string WindowsCommandTail();

}  // namespace wdc
