// quorvix-cli --diff: comparing two versions of a source tree.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/saved_targets.h"

namespace quorvix::cli {

// Whether `args` ask for a comparison (a "--diff" before any "--").
bool IsDiffCommand(const std::vector<std::string>& args);

// Runs the comparison `args` ask for, the rows on `out`, one line per
// problem on `err`. Returns the exit status: 0 when every file was
// compared, 1 when a version or a file could not be read (the rest is still
// compared), 2 for bad usage. `outIsTerminal`: the table escapes control
// characters in names.
int RunDiffCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const SavedTargets& saved, bool outIsTerminal = false);

// The --help text of the comparison.
const char* DiffUsage();

}  // namespace quorvix::cli
