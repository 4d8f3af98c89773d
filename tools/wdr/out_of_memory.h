// Exhausted memory as a message and status 2, never an abort.
#pragma once

namespace wdc::wdr {

// While one lives, a failed allocation first gives back a reserve kept for the way out, so
// that what unwinds (destructors that allocate as they go, such as JSON values') finds room,
// and a bad_alloc that still ends in std::terminate is said and ends the run with status 2.
// The earlier handlers come back when it ends.
class OutOfMemoryGuard {
 public:
  OutOfMemoryGuard();
  ~OutOfMemoryGuard();
  OutOfMemoryGuard(const OutOfMemoryGuard&) = delete;
  OutOfMemoryGuard& operator=(const OutOfMemoryGuard&) = delete;
};

// Removes the output file being written, if there is one, and says "wdr: out of memory" on
// standard error: a fixed text, written as it is, with no memory to build it in.
void ComplainOutOfMemory();

}  // namespace wdc::wdr
