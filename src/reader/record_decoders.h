// Decoders of the record bodies: each fills its body from a record's bytes or says why not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reader/driver_image.h"

namespace wdc::reader {

// A name field: the text up to its first zero byte; false when a nonzero byte follows it.
bool ReadNameField(const uint8_t* p, size_t width, std::string* name);

// Decodes `r.bytes` as `kind` into the body of that kind: empty when the bytes have the
// structure of such a record, else why not.
std::string DecodeAs(Kind kind, Record& r);
std::string DecodeHeader(const std::vector<uint8_t>& b, HeaderBody* h);

// The stricter test for a record that nothing refers to: its structure alone must convince,
// as a record that a source gives would.
bool StrictlyLooksLike(Kind kind, Record& r);

// The pairs of widths that every width table of a source keeps equal.
inline bool WidthsConsistent(const WidthsBody& w) { return format::WidthsAgree(w.widths.data()); }

}  // namespace wdc::reader
