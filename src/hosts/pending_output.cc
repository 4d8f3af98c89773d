// The pending output's name lives in a fixed buffer, so that the signal handler needs nothing
// but what is safe there: reading that buffer and unlink.
#include "hosts/pending_output.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wdc {
namespace {

// The signals that end a run and remove its unfinished output on the way.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

char pendingOutput[4096];
volatile sig_atomic_t pendingOutputSet = 0;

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
  if (pendingOutputSet != 0 || slot->size() >= sizeof(pendingOutput)) {
    errno = pendingOutputSet != 0 ? EBUSY : ENAMETOOLONG;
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
    std::memcpy(pendingOutput, slot->c_str(), slot->size() + 1);
    pendingOutputSet = 1;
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
  pendingOutputSet = 0;
  return true;
}

void RemovePendingOutput() {
  if (pendingOutputSet == 0) return;
  ::unlink(pendingOutput);
  pendingOutputSet = 0;
}

}  // namespace wdc
