// wdr: lists, checks, decompiles and compares compiled printer drivers (.WDR).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "lsp/server.h"
#include "reader/decompile.h"
#include "reader/diff.h"
#include "reader/driver_image.h"
#include "reader/json_listing.h"
#include "reader/listing.h"

namespace {

using namespace wdc::reader;

constexpr int kUsage = 2;

const char* const kHelp =
    "Usage: wdr COMMAND [OPTIONS] FILE...\n"
    "Reads compiled printer drivers (.WDR).\n"
    "\n"
    "Commands:\n"
    "  dump FILE [--json]            list the whole driver, record by record\n"
    "  check FILE...                 validate each file; exit 1 when one is not sound\n"
    "  decompile FILE [-o OUT.WD] [--escapes]\n"
    "                                write a source that compiles to the same bytes\n"
    "                                (to standard output without -o); --escapes\n"
    "                                writes control bytes as <n> where lines allow\n"
    "  diff A B                      list the fields in which two drivers differ;\n"
    "                                exit 1 when they differ\n"
    "  lsp                           the language server for driver sources, over\n"
    "                                standard input and output\n"
    "\n"
    "Options:\n"
    "  --help                        show this text\n"
    "  --version                     show the version\n";

bool ReadFile(const std::string& name, std::vector<uint8_t>* bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int UsageError(const std::string& text) {
  std::cerr << "wdr: " << text << "\nTry 'wdr --help'.\n";
  return kUsage;
}

std::string Where(const Problem& p) {
  if (p.record == 0) return "offset " + std::to_string(p.offset);
  return "record " + std::to_string(p.record) + ", offset " + std::to_string(p.offset);
}

int Dump(const std::vector<std::string>& args) {
  bool json = false;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a == "--json") {
      json = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("dump: unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 1) return UsageError("dump takes one FILE");
  std::vector<uint8_t> bytes;
  if (!ReadFile(files[0], &bytes)) {
    std::cerr << "wdr: cannot read " << files[0] << "\n";
    return kUsage;
  }
  Driver d = ReadDriver(bytes);
  if (json) {
    std::cout << JsonListing(d);
  } else {
    Node root = ListDriver(d);
    root.key = files[0];
    std::cout << FormatListing(root);
  }
  return 0;
}

int Check(const std::vector<std::string>& files) {
  if (files.empty()) return UsageError("check takes at least one FILE");
  bool sound = true;
  for (const std::string& name : files) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(name, &bytes)) {
      std::cout << name << ": cannot be read\n";
      sound = false;
      continue;
    }
    Driver d = ReadDriver(bytes);
    for (const Problem& p : d.problems)
      std::cout << name << ": " << Where(p) << ": " << p.text << "\n";
    if (d.problems.empty()) {
      std::cout << name << ": sound, " << d.records.size()
                << (d.records.size() == 1 ? " record\n" : " records\n");
    } else {
      std::cout << name << ": " << d.problems.size()
                << (d.problems.size() == 1 ? " problem\n" : " problems\n");
      sound = false;
    }
  }
  return sound ? 0 : 1;
}

int DecompileCommand(const std::vector<std::string>& args) {
  std::string output;
  std::vector<std::string> files;
  DecompileOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--escapes") {
      options.escapeControlBytes = true;
    } else if (args[i] == "-o") {
      if (i + 1 == args.size()) return UsageError("decompile: -o needs a file name");
      output = args[++i];
    } else if (args[i].rfind("-o", 0) == 0 && args[i].size() > 2) {
      output = args[i].substr(2);
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return UsageError("decompile: unknown option " + args[i]);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 1) return UsageError("decompile takes one FILE");
  std::vector<uint8_t> bytes;
  if (!ReadFile(files[0], &bytes)) {
    std::cerr << "wdr: cannot read " << files[0] << "\n";
    return kUsage;
  }
  std::string base = files[0].substr(files[0].find_last_of("/\\") + 1);
  DecompileResult result = Decompile(ReadDriver(bytes), base, options);
  if (!result.ok) {
    for (const std::string& why : result.reasons) {
      std::cerr << "wdr: " << files[0] << ": " << why << "\n";
    }
    std::cerr << "wdr: " << files[0] << ": no source compiles to these bytes\n";
    return 1;
  }
  if (output.empty()) {
    std::cout << result.source;
    return 0;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << result.source;
  out.close();
  if (!out) {
    std::cerr << "wdr: cannot write " << output << "\n";
    return kUsage;
  }
  return 0;
}

int Diff(const std::vector<std::string>& files) {
  if (files.size() != 2) return UsageError("diff takes two FILEs");
  std::vector<uint8_t> a, b;
  for (size_t i = 0; i < 2; ++i) {
    if (!ReadFile(files[i], i == 0 ? &a : &b)) {
      std::cerr << "wdr: cannot read " << files[i] << "\n";
      return kUsage;
    }
  }
  std::vector<std::string> lines = DiffDrivers(ReadDriver(a), a, ReadDriver(b), b);
  for (const std::string& line : lines) std::cout << line << "\n";
  return lines.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (a == "--version") {
      std::cout << "wdr " << WDR_VERSION << "\n";
      return 0;
    }
  }
  if (args.empty()) return UsageError("no COMMAND given");
  std::string command = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "dump") return Dump(rest);
  if (command == "check") return Check(rest);
  if (command == "decompile") return DecompileCommand(rest);
  if (command == "diff") return Diff(rest);
  if (command == "lsp") {
    std::ios::sync_with_stdio(false);
    return wdc::lsp::RunLanguageServer(std::cin, std::cout, std::cerr, {.version = WDR_VERSION});
  }
  return UsageError("unknown COMMAND " + command);
}
