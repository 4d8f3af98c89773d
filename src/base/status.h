// Status values shared by the readers and scanners.
#pragma once

namespace wdc::status {

inline constexpr int kOk = 0;
inline constexpr int kNotFound = -1;     // no digit, no delimiter, a word not in a table
inline constexpr int kNothingLeft = -2;  // nothing left on the line
inline constexpr int kOutOfRange = -6;   // a number or a slot out of range
inline constexpr int kEndOfSource = -36;
inline constexpr int kLineTooLong = -43;

}  // namespace wdc::status
