// The new file beside an output's target while it is written: a signal that ends the
// process removes it on the way, so that an interrupted run leaves only the earlier file.
#pragma once

#include <string>

namespace wdc {

// Creates the file `slot` names, its last six characters "XXXXXX" made unique as mkostemp
// makes them, and returns its descriptor (close-on-exec), or -1 with errno set. Until it is
// renamed or removed below, SIGINT, SIGTERM, SIGHUP or SIGQUIT removes it before the signal
// ends the process; a signal the process ignores stays ignored. One file at a time.
int CreatePendingOutput(std::string* slot);

// Renames the pending file to `target`; false with errno set, the file still pending.
bool RenamePendingOutput(const std::string& target);

// Removes the pending file, if there is one.
void RemovePendingOutput();

}  // namespace wdc
