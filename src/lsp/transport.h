// JSON-RPC messages framed by a Content-Length header, as the protocol sends them.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace wdc::lsp {

enum class ReadResult { kMessage, kBadHeader, kTooLarge, kEnd };

// Reads the messages of one input in turn.
class MessageReader {
 public:
  explicit MessageReader(std::istream& in) : in_(in) {}

  // Reads the next message's body. A header without a usable Content-Length gives kBadHeader
  // and one whose length is over kMaxBody kTooLarge; either way the body cannot be trusted,
  // so the next read skips the bytes up to the next "Content-Length:". The end of the input,
  // also within a message, gives kEnd.
  ReadResult Read(std::string* body);

 private:
  // Skips to the start of the next "Content-Length:"; false at the end of the input.
  bool FindHeader();

  std::istream& in_;
  bool lost_ = false;  // the last header was bad: its body's end is unknown
};

// Writes one message with its header; false when the output failed.
bool WriteMessage(std::ostream& out, const std::string& body);
// The same for a body of `length` bytes that `write` puts out, never held whole.
bool WriteMessage(std::ostream& out, size_t length,
                  const std::function<void(std::ostream&)>& write);

// The largest body accepted.
inline constexpr size_t kMaxBody = size_t{64} << 20;
// The longest header line kept; no valid header comes near it.
inline constexpr size_t kMaxHeaderLine = 1024;

}  // namespace wdc::lsp
