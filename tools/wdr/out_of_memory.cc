// The reserve, the handlers and the message of exhausted memory.
#include "wdr/out_of_memory.h"

#ifdef _WIN32
#include <io.h>

#include <cstdio>
#else
#include <unistd.h>

#include "hosts/pending_output.h"
#endif

#include <cstdlib>
#include <exception>
#include <new>

#include "wdr/command.h"

namespace wdc::wdr {
namespace {

// Enough to take apart the JSON of a listing or of tens of thousands of findings.
constexpr size_t kReserveSize = size_t{1} << 20;

char* reserve = nullptr;
std::new_handler earlierNewHandler = nullptr;
std::terminate_handler earlierTerminateHandler = nullptr;

void ReleaseReserve() {
  delete[] reserve;
  reserve = nullptr;
}

// The failed allocation fails still: the run is over, and the reserve is for unwinding it.
void OnFailedAllocation() {
  ReleaseReserve();
  throw std::bad_alloc();
}

// A bad_alloc that met a frame it may not leave (a noexcept destructor that allocates) ends
// the run as one that reached the top does; anything else goes on to the earlier handler.
[[noreturn]] void OnTerminate() {
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
      ComplainOutOfMemory();
      std::_Exit(kStatusFailed);
    } catch (...) {
    }
  }
  if (earlierTerminateHandler != nullptr) earlierTerminateHandler();
  std::abort();
}

}  // namespace

OutOfMemoryGuard::OutOfMemoryGuard() {
  reserve = new (std::nothrow) char[kReserveSize];
  earlierNewHandler = std::set_new_handler(OnFailedAllocation);
  earlierTerminateHandler = std::set_terminate(OnTerminate);
}

OutOfMemoryGuard::~OutOfMemoryGuard() {
  std::set_terminate(earlierTerminateHandler);
  std::set_new_handler(earlierNewHandler);
  ReleaseReserve();
}

void ComplainOutOfMemory() {
  static constexpr char kText[] = "wdr: out of memory\n";
#ifdef _WIN32
  [[maybe_unused]] int n = _write(_fileno(stderr), kText, sizeof kText - 1);
#else
  RemovePendingOutput();
  [[maybe_unused]] ssize_t n = write(STDERR_FILENO, kText, sizeof kText - 1);
#endif
}

}  // namespace wdc::wdr
