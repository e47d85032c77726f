// quorvix-cli's whole run, callable in-process by tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/saved_targets.h"

namespace quorvix::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitSomeUnread = 1;  // a file or folder could not be read
inline constexpr int kExitUsage = 2;
inline constexpr int kExitBrokenPipe = 141;  // as if ended by SIGPIPE: the reader went away

// Runs with `args` (without the program name), the report on `out` and
// messages on `err`. `saved` stands for the user's stored settings.
// Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const SavedTargets& saved);

}  // namespace quorvix::cli
