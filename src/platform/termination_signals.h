// Ending the program in order when it is told to: SIGINT and SIGTERM quit
// the event loop, so the start-up's caller goes on to its normal exit (the
// main window saves the settings, the recent-file list is written). An
// automation start, which shows no window, waits for exactly this.
#pragma once

namespace quorvix::platform {

// Installs the handlers; call once, after the QCoreApplication exists.
// Returns false when they cannot be installed (the signals then keep
// their default effect).
bool QuitOnTerminationSignals();

}  // namespace quorvix::platform
