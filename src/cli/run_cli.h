// quorvix-cli's whole run, callable in-process by tests.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/saved_targets.h"

namespace quorvix::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitSomeUnread = 1;  // a file or folder could not be read
inline constexpr int kExitUsage = 2;
inline constexpr int kExitBelowMinRatio = 3;  // --min-ratio: the totals' C÷B is below it
inline constexpr int kExitBrokenPipe = 141;   // as if ended by SIGPIPE: the reader went away

// What the run knows about its surroundings.
struct CliStreams {
  bool outIsTerminal = false;  // the report goes to a terminal
  bool errIsTerminal = false;  // messages go to a terminal (progress shows)
  std::istream* in = nullptr;  // standard input, for --files-from -
};

// Runs with `args` (without the program name), the report on `out` and
// messages on `err`. `saved` stands for the user's stored settings.
// Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const SavedTargets& saved, const CliStreams& streams = {});

// RunCli with the report written to the file descriptor `outFd`. A write
// that fails for any reason but a closed pipe is named in one line on `err`
// ("cannot write the output: No space left on device") and gives status 1;
// a closed pipe ends the run quietly with kExitBrokenPipe.
int RunCliOnDescriptor(const std::vector<std::string>& args, int outFd, std::ostream& err,
                       const SavedTargets& saved, const CliStreams& streams = {});

}  // namespace quorvix::cli
