// quorvix-cli: measures source files and folders from the command line.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "core/listfile/pending_temp_files.h"

int main(int argc, char** argv) {
  // A closed pipe shows up as a failed write, which ends the run quietly.
  std::signal(SIGPIPE, SIG_IGN);
  // A save cut short by a termination signal takes its temporary file along.
  quorvix::RemovePendingTempFilesOnTerminationSignals();
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return quorvix::cli::RunCli(args, std::cout, std::cerr, quorvix::cli::ReadSavedTargets());
}
