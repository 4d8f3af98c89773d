// Names for the blocks of a decompiled source that other blocks refer to.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "reader/driver_image.h"

namespace wdc::reader {

// The longest symbol name the compiler's symbol table keeps apart.
inline constexpr size_t kMaxSymbolName = 32;

// Record number to symbol name, for every typeface, width and translate table record.
using BlockNames = std::map<int, std::string>;

// Readable names first (T4_SANS, W3, X5); when a model's typeface list would not fit its
// line, names of one character, and none at all for the block that spares the most.
BlockNames ChooseBlockNames(const Driver& d);

// The argument of a model's TYPEFACE line: the names of its typefaces, separated by commas.
std::string TypefaceList(const ModelBody& m, const BlockNames& names);

}  // namespace wdc::reader
