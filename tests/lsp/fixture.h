// A small driver with two errors, in the shape the feature tests look at line by line.
#pragma once

#include <string>
#include <vector>

namespace wdc::test {

// Lines of the fixture, ended by CR LF when joined.
inline const std::vector<std::string> kDriverLines = {
    "! A driver for the tests",             // 0
    "COMMANDS",                             // 1
    "    RESET       <27>E",                // 2
    "    BOLD_ON     \"<27>(s3B\"",         // 3
    "    BOLDON      <27>X",                // 4: Illegal command BOLDON
    "END_COMMANDS",                         // 5
    "WIDTHS W",                             // 6
    "    65:60 66:55",                      // 7
    "END_WIDTHS",                           // 8
    "TRANSLATES T",                         // 9
    "    92:\"\\\" 93:\"x\"",               // 10
    "END_TRANSLATES",                       // 11
    "TYPEFACE A",                           // 12
    "    NAME        \"Sans\"",             // 13
    "    TYPE        HELVETICA",            // 14
    "    PROPORTIONAL",                     // 15
    "    TRANSLATE   T",                    // 16
    "    FONT",                             // 17
    "        HEIGHT      12PT",             // 18
    "        WIDTH       W",                // 19
    "        COMMAND     \"<27>(s4148T\"",  // 20
    "    FONT",                             // 21
    "        HEIGHT      240",              // 22
    "        WIDTH       W",                // 23
    "        COMMAND     \"<27>(s4149T\"",  // 24
    "    END_FONT",                         // 25
    "END_TYPEFACE",                         // 26
    "MODEL",                                // 27
    "    NAME        \"LP 100\"",           // 28
    "    MIN_X       300",                  // 29
    "    MIN_Y       300",                  // 30
    "    TYPEFACE    A,B",                  // 31: Illegal TYPEFACE
    "END_MODEL",                            // 32
};

inline std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  // The two bytes added here count in byte offsets: entry 1 starts at the length of entry 0 plus
  // 2.
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace wdc::test
