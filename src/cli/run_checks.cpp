/*
 * Gates a finished tally on the requested minimum ratio, giving an exit code and passing any
 * message to the caller's callback.
 */
#include "cli/run_checks.h"

#include <cstdio>
#include <optional>

#include "cli/run_cli.h"

namespace quorvix::cli {

int CheckMinRatio(const CliOptions& options, const Tally& totals,
                  const std::function<void(const std::string&)>& aboutRun) {
  if (!options.minRatio) return kExitOk;
  const std::optional<double> ratio = totals.ShownRatioCb();
  char wanted[32];
  // %g keeps six significant digits and drops trailing zeros, so 20.0 reads "20".
  std::snprintf(wanted, sizeof wanted, "%g", *options.minRatio);
  if (!ratio) {
    aboutRun(std::string("comment ratio C/B cannot be computed (no code lines), minimum ") +
             wanted + "%");
    return kExitBelowMinRatio;
  }
  // Strictly below: with a minimum of 20, 20 passes and 19.9 fails.
  if (*ratio < *options.minRatio) {
    aboutRun("comment ratio C/B " + totals.RatioCbText() + "% is below the minimum " + wanted +
             "%");
    return kExitBelowMinRatio;
  }
  return kExitOk;
}

}  // namespace quorvix::cli
