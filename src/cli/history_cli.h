// quorvix-cli --history: the totals of a git history, commit by commit.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "cli/saved_targets.h"

namespace quorvix::cli {

// Whether `args` ask for a history (a "--history" before any "--").
bool IsHistoryCommand(const std::vector<std::string>& args);

// Runs the history `args` ask for, one line per point on `out`, one line
// per problem on `err`. Returns the exit status as --diff does: 0 when
// every point was counted; 1 when there is no repository, the range names
// nothing or holds no commit, or the history stops early (a shallow
// boundary, an object that cannot be read: the points before are printed);
// 2 for bad usage; 141 when the reader of the output went away.
int RunHistoryCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const SavedTargets& saved, const CliStreams& streams = {});

// The --help text of the history.
const char* HistoryUsage();

}  // namespace quorvix::cli
