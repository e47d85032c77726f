// The checks a run makes of what it counted, shared by the count and
// --history so that they say the same and exit the same.
#pragma once

#include <functional>
#include <string>

#include "cli/cli_options.h"
#include "cli/tally.h"

namespace quorvix::cli {

// --min-ratio: kExitBelowMinRatio when the C÷B of `totals`, as a report
// shows it, is below the given percentage or cannot be computed (B is 0),
// with one line saying so to `aboutRun`; kExitOk otherwise, and always
// without --min-ratio.
int CheckMinRatio(const CliOptions& options, const Tally& totals,
                  const std::function<void(const std::string&)>& aboutRun);

}  // namespace quorvix::cli
