// quorvix-cli run in-process for a test: the exit status and what it wrote
// on standard output and standard error.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"

namespace quorvix::cli {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline Outcome RunTool(const std::vector<std::string>& args, const SavedTargets& saved,
                       const CliStreams& streams = {}) {
  std::ostringstream out, err;
  const int status = RunCli(args, out, err, saved, streams);
  return {status, out.str(), err.str()};
}

inline Outcome RunTool(const std::vector<std::string>& args, const CliStreams& streams = {}) {
  return RunTool(args, SavedTargets{}, streams);
}

}  // namespace quorvix::cli
