// JSON-RPC messages framed by a Content-Length header, as the protocol sends them.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace wdc::lsp {

enum class ReadResult { kMessage, kBadHeader, kEnd };

// Reads the next message's body. A header without a usable Content-Length gives kBadHeader
// (its body cannot be found, so reading goes on at the next header); the end of the input,
// also within a message, gives kEnd.
ReadResult ReadMessage(std::istream& in, std::string* body);
// Writes one message with its header; false when the output failed.
bool WriteMessage(std::ostream& out, const std::string& body);

// The largest body accepted.
inline constexpr size_t kMaxBody = size_t{1} << 30;
// The longest header line kept; no valid header comes near it.
inline constexpr size_t kMaxHeaderLine = 1024;

}  // namespace wdc::lsp
