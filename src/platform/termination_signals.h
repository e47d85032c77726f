// Ending the program in order when it is told to: SIGINT, SIGTERM and SIGHUP quit
// the event loop, so the start-up's caller goes on to its normal exit (the
// main window saves the settings, the recent-file list is written). An
// automation start, which shows no window, waits for exactly this. A signal
// that comes while the start-up itself still runs (a first-run dialog open,
// say) closes that dialog and every later one at once, and
// TerminationRequested() tells the caller not to enter the event loop.
#pragma once

namespace quorvix::platform {

// Installs the handlers; call once, after the QCoreApplication exists.
// Returns false when they cannot be installed (the signals then keep
// their default effect).
bool QuitOnTerminationSignals();

// True once one of those signals has been taken.
bool TerminationRequested();

}  // namespace quorvix::platform
