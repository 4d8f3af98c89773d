// The wdc program on a Windows host: names on other drives, names that differ in case from the
// files they name, the current directory of each drive, and the targets that are refused.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/small_driver.h"
#include "wdr/compile_in_memory.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSource = wdc::test::kSmallDriverSource;
using wdc::test::kBanner;

struct Result {
  DWORD status;
  std::string output;
};

// A path from UTF-8.
fs::path U8(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::wstring Wide(const std::string& utf8) { return U8(utf8).wstring(); }

// The full path under "\\\\?\\", where a name such as PRN.WD is a file and not a device.
fs::path Literal(const fs::path& path) {
  return fs::path(L"\\\\?\\" + fs::absolute(path).wstring());
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(Literal(file), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Expected() {
  wdc::test::Compiled c = wdc::test::CompileSource(kSource);
  return c.driver ? std::string(c.driver->begin(), c.driver->end()) : std::string();
}

// The program as a full Windows path, taken while the test's own current directory is the one
// the build gave it.
const std::wstring& Program() {
  static const std::wstring program = fs::absolute(fs::path(WDC_BINARY)).wstring();
  return program;
}

// Each test has a folder of its own on a drive other than the current one, named by `top()`
// as the command line writes it: "W:\\T1F2C". The drive is WDC_TEST_DRIVE where that is set,
// and else one made here over a new folder of the temporary folder.
class WindowsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    Program();
    wchar_t temp[MAX_PATH + 1];
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
    const std::string unique = "T" + std::to_string(GetCurrentProcessId());
    work_ = fs::path(temp) / ("wdc" + unique);
    fs::remove_all(work_);
    fs::create_directories(work_);
    if (const char* given = std::getenv("WDC_TEST_DRIVE"); given != nullptr && *given != 0) {
      drive_ = Wide(given);
    } else {
      mapped_ = fs::path(temp) / ("wdc" + unique + "drive");
      fs::create_directories(mapped_);
      DWORD used = GetLogicalDrives();
      for (wchar_t letter = L'W'; letter > L'D' && drive_.empty(); --letter) {
        if ((used & (1u << (letter - L'A'))) == 0) drive_ = std::wstring(1, letter) + L":";
      }
      ASSERT_FALSE(drive_.empty()) << "no free drive letter";
      ASSERT_TRUE(DefineDosDeviceW(0, drive_.c_str(), mapped_.wstring().c_str())) << GetLastError();
    }
    top_ = std::string(1, static_cast<char>(drive_[0])) + ":\\" + unique;
    fs::remove_all(drive());
    ASSERT_TRUE(fs::create_directories(drive())) << top_;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Literal(drive()), ignored);
    fs::remove_all(work_, ignored);
    if (!mapped_.empty()) {
      DefineDosDeviceW(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, drive_.c_str(),
                       mapped_.wstring().c_str());
      fs::remove_all(mapped_, ignored);
    }
  }

  // The test's folder on the other drive, as the command line writes it and as a path.
  const std::string& top() const { return top_; }
  fs::path drive() const { return U8(top_); }
  // A folder on the current drive.
  fs::path work() const { return work_; }

  static void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(Literal(file), std::ios::binary) << text;
  }
  static std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Literal(folder))) {
      std::u8string name = e.path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs wdc with the arguments (UTF-8) in the folder `cwd`; `driveDirectory`, when given, is
  // the current directory of the test's drive, as a shell that had been there would pass it.
  Result run(const std::string& arguments, const fs::path& cwd,
             const std::wstring& driveDirectory = L"") {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {~0u, "no pipe"};
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    std::wstring environment;
    if (!driveDirectory.empty()) {
      environment += L"=" + drive_ + L"=" + driveDirectory + L'\0';
      for (wchar_t *block = GetEnvironmentStringsW(), *e = block; *e != 0; e += wcslen(e) + 1) {
        if (std::wstring(e).rfind(L"=" + drive_, 0) != 0) environment += std::wstring(e) + L'\0';
        if (e[wcslen(e) + 1] == 0) FreeEnvironmentStringsW(block);
      }
      environment += L'\0';
    }
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = writeEnd;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + Program() + L"\" " + Wide(arguments);
    BOOL started = CreateProcessW(Program().c_str(), command.data(), nullptr, nullptr, TRUE,
                                  CREATE_UNICODE_ENVIRONMENT,
                                  environment.empty() ? nullptr : environment.data(),
                                  cwd.wstring().c_str(), &start, &process);
    CloseHandle(writeEnd);
    std::string output;
    if (started) {
      char buffer[4096];
      DWORD n = 0;
      while (ReadFile(readEnd, buffer, sizeof(buffer), &n, nullptr) && n > 0)
        output.append(buffer, n);
    }
    CloseHandle(readEnd);
    if (!started) return {~0u, "not started"};
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = ~0u;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {status, output};
  }

  fs::path work_;
  fs::path mapped_;
  std::wstring drive_;
  std::string top_;
};

TEST_F(WindowsProgram, CompilesFromAndToAnotherDrive) {
  write(drive() / "Drivers" / "laser.wd", kSource);
  struct Case {
    std::string arguments;
    fs::path output;
  };
  const Case cases[] = {
      // Output beside the source, on the source's drive.
      {"-q " + top() + "\\DRIVERS\\LASER", drive() / "Drivers" / "LASER.WDR"},
      // Output on the current drive, in its current directory.
      {"-q " + top() + "\\DRIVERS\\LASER -oC:OUT", work() / "OUT.WDR"},
      // Source on the current drive, output on the other one.
      {"-q laser -o" + top() + "\\DRIVERS\\LASER", drive() / "Drivers" / "LASER.WDR"},
  };
  write(work() / "laser.wd", kSource);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Result r = run(c.arguments, work());
    EXPECT_EQ(r.status, 0u) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(Bytes(c.output), Expected());
    fs::remove(c.output);
  }
  EXPECT_EQ(entries(drive() / "Drivers"), (std::vector<std::string>{"laser.wd"}));
  EXPECT_EQ(entries(work()), (std::vector<std::string>{"laser.wd"}));
}

TEST_F(WindowsProgram, TheCurrentDriveAndDirectoryAreTheHosts) {
  write(drive() / "Sub" / "laser.wd", kSource);
  // The test's drive is current: "-o" without a drive or a folder lands in its current folder.
  Result r = run("-q laser -oOUT", drive() / "Sub");
  EXPECT_EQ(r.status, 0u) << r.output;
  EXPECT_EQ(Bytes(drive() / "Sub" / "OUT.WDR"), Expected());
  // A name on another drive without a folder is in that drive's own current directory, and
  // so is the driver beside it.
  r = run("-q " + top().substr(0, 2) + "LASER", work(), drive().wstring() + L"\\Sub");
  EXPECT_EQ(r.status, 0u) << r.output;
  EXPECT_EQ(Bytes(drive() / "Sub" / "LASER.WDR"), Expected());
}

TEST_F(WindowsProgram, NamesMatchFilesAndFoldersOfAnyCase) {
  write(drive() / "Drivers" / "Laser" / "Prn.Wd", kSource);
  write(drive() / "Drivers" / "Laser" / "prn.wdr", "an older driver");
  Result r = run("-q " + top() + "\\drivers\\LASER\\pRn", work());
  EXPECT_EQ(r.status, 0u) << r.output;
  // The older driver keeps its name; no folder of another case appears beside the first.
  EXPECT_EQ(entries(drive()), (std::vector<std::string>{"Drivers"}));
  EXPECT_EQ(entries(drive() / "Drivers"), (std::vector<std::string>{"Laser"}));
  EXPECT_EQ(entries(drive() / "Drivers" / "Laser"),
            (std::vector<std::string>{"Prn.Wd", "prn.wdr"}));
  EXPECT_EQ(Bytes(drive() / "Drivers" / "Laser" / "prn.wdr"), Expected());
}

TEST_F(WindowsProgram, NamesOutsideAsciiAndOfDevices) {
  // Names are folded as the code page folds them, accents and all, and match entries that fold
  // alike; an older driver of another spelling is the one replaced. Device names are files like
  // any other.
  struct Case {
    const char* folder;
    const char* source;
    const char* argument;
    const char* output;  // an older driver of this name is there before the run when `older`
    bool older;
  };
  const Case cases[] = {
      {"Café", "été.wd", "CAFÉ\\ÉTÉ", "ETE.WDR", false},
      {"Café", "été.wd", "cafe\\ete -oCAFE\\Été", "ÉTÉ.wdr", true},
      {"Dev", "prn.wd", "dev\\prn", "PRN.WDR", false},
      {"Dev", "nul.wd", "DEV\\NUL", "NUL.WDR", false},
      {"Dev", "com1.wd", "dev\\com1", "COM1.WDR", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const fs::path folder = drive() / U8(c.folder);
    write(folder / U8(c.source), kSource);
    if (c.older) write(folder / U8(c.output), "an older driver");
    Result r = run(std::string("-q ") + c.argument, drive());
    EXPECT_EQ(r.status, 0u) << r.output;
    EXPECT_EQ(Bytes(folder / U8(c.output)), Expected());
    EXPECT_EQ(entries(folder).size(), 2u);
    fs::remove_all(Literal(folder));
  }
}

TEST_F(WindowsProgram, RefusedTargetsAndFailedRunsLeaveTheFilesAsTheyWere) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"prn -oVERYLONGNAME", "Illegal output file name"},
      {"prn -oNET::OUT", "Illegal output file name"},
      {"prn -oNOWHERE\\OUT", "Cannot create output file"},
      {"prn -o", "Cannot create output file"},
      {"prn -oC:", "Cannot create output file"},
      {"prn -ofolder.wd\\", "Cannot create output file"},
      // A folder, the source itself under another name, a file that may not be written.
      {"prn -oFOLDER", "Cannot create output file"},
      {"prn -oSAME", "Cannot create output file"},
      {"prn -oLOCKED", "Cannot create output file"},
      {"absent", "Cannot find input file"},
      {"folder", "Cannot find input file"},
      {"prn.txt", "Extention, if specified, must be .WD"},
  };
  write(drive() / "prn.wd", kSource);
  write(drive() / "locked.wdr", "an older driver");
  SetFileAttributesW((drive() / "locked.wdr").wstring().c_str(), FILE_ATTRIBUTE_READONLY);
  fs::create_directory(drive() / "folder.wd");
  fs::create_directory(drive() / "folder.wdr");
  ASSERT_TRUE(CreateHardLinkW(Literal(drive() / "same.wdr").c_str(),
                              Literal(drive() / "prn.wd").c_str(), nullptr));
  const std::vector<std::string> before = entries(drive());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Result r = run(c.arguments, drive());
    EXPECT_EQ(r.status, 255u);
    EXPECT_EQ(r.output, std::string(kBanner) + c.message + "\r\n");
    EXPECT_EQ(entries(drive()), before);
  }
  EXPECT_EQ(Bytes(drive() / "prn.wd"), kSource);
  EXPECT_EQ(Bytes(drive() / "locked.wdr"), "an older driver");
  SetFileAttributesW((drive() / "locked.wdr").wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// After errors no driver of the source's name remains, an older one included, as on POSIX.
TEST_F(WindowsProgram, ErrorsLeaveNoDriverOfThatName) {
  write(drive() / "prn.wd", "BOGUS\r\n");
  write(drive() / "PRN.WDR", "an older driver");
  Result r = run("-q prn", drive());
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(r.output, "Error PRN.WD 1: Illegal command BOGUS\r\n");
  EXPECT_EQ(entries(drive()), (std::vector<std::string>{"prn.wd"}));
}

}  // namespace
