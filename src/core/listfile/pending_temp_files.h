// Named temporary files that must not outlive the program. A save that is
// still writing its temporary file when a termination signal (SIGINT,
// SIGTERM, SIGHUP) arrives would otherwise leave it beside the target for
// good. Saves register the name for as long as it exists; the signal
// handlers remove every registered file before the program ends as the
// signal says.
#pragma once

#include <string>

namespace quorvix {

// Records `path` as a temporary file to remove on a termination signal.
// Returns a token for ForgetPendingTempFile, or -1 when it cannot be
// recorded (more files pending at once than there are places, or a path
// longer than PATH_MAX).
int RememberPendingTempFile(const std::string& path);

// Stops tracking the file of `token` (it was renamed or removed). A token
// of -1 is ignored.
void ForgetPendingTempFile(int token);

// Removes every file still recorded. Async-signal-safe: a signal handler may
// call it.
void RemovePendingTempFiles();

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the pending
// files and then end the program by the same signal, as it would have ended
// without the handler. For programs that keep the signals' default effect
// otherwise (quorvix-cli); returns false when they cannot be installed.
bool RemovePendingTempFilesOnTerminationSignals();

}  // namespace quorvix
