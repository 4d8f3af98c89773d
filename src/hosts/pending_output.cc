// The pending output's name lives in a block of its own, set before the handler may see it and
// let go only after, so that the signal handler needs nothing but what is safe there: reading
// that block and unlink. A block of the heap, not of static storage: 4 KiB there would push the
// C library's own static data onto a page more.
#include "hosts/pending_output.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace wdc {
namespace {

// The signals that end a run and remove its unfinished output on the way.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The longest name a pending output may have, with its terminating zero.
constexpr size_t kPendingNameCapacity = 4096;
char* pendingOutput = nullptr;
volatile sig_atomic_t pendingOutputSet = 0;

// After the handler can no longer see it.
void ForgetPendingOutput() {
  pendingOutputSet = 0;
  std::free(pendingOutput);
  pendingOutput = nullptr;
}

void RemoveAndEnd(int signal) {
  if (pendingOutputSet != 0) ::unlink(pendingOutput);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Called with the signals blocked, so that swapping a handler in and an ignored signal's
// back out lets none through in between: setting SIG_IGN again drops one that came.
void InstallSignalCleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_handler = RemoveAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal : kCleanupSignals) {
    struct sigaction previous;
    if (::sigaction(signal, &action, &previous) != 0) continue;
    // A signal the caller chose to ignore stays ignored.
    if (previous.sa_handler == SIG_IGN) ::sigaction(signal, &previous, nullptr);
  }
}

}  // namespace

int CreatePendingOutput(std::string* slot) {
  if (pendingOutputSet != 0 || slot->size() >= kPendingNameCapacity) {
    errno = pendingOutputSet != 0 ? EBUSY : ENAMETOOLONG;
    return -1;
  }
  char* name = static_cast<char*>(std::malloc(slot->size() + 1));
  if (name == nullptr) {
    errno = ENOMEM;
    return -1;
  }
  // A signal that arrives while the file is created is held until the handler knows its
  // name: delivered on the return from creating it, it would otherwise leave the file behind.
  sigset_t cleanupSignals;
  sigset_t previous;
  sigemptyset(&cleanupSignals);
  for (int signal : kCleanupSignals) sigaddset(&cleanupSignals, signal);
  ::sigprocmask(SIG_BLOCK, &cleanupSignals, &previous);
  InstallSignalCleanup();
  int fd = ::mkostemp(slot->data(), O_CLOEXEC);
  const int created = errno;
  if (fd >= 0) {
    std::memcpy(name, slot->c_str(), slot->size() + 1);
    pendingOutput = name;
    pendingOutputSet = 1;
  } else {
    std::free(name);
  }
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = created;
  return fd;
}

bool RenamePendingOutput(const std::string& target) {
  if (pendingOutputSet == 0) {
    errno = ENOENT;
    return false;
  }
  if (::rename(pendingOutput, target.c_str()) != 0) return false;
  ForgetPendingOutput();
  return true;
}

void RemovePendingOutput() {
  if (pendingOutputSet == 0) return;
  ::unlink(pendingOutput);
  ForgetPendingOutput();
}

}  // namespace wdc
