// quorvix-cli: measures source files and folders from the command line.
#include <unistd.h>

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
  // What a terminal shows is escaped and progress is drawn only there;
  // --files-from - reads standard input.
  quorvix::cli::CliStreams streams;
  streams.outIsTerminal = isatty(STDOUT_FILENO) == 1;
  streams.errIsTerminal = isatty(STDERR_FILENO) == 1;
  streams.in = &std::cin;
  // The report goes straight to the descriptor, so that a write error is
  // known by its reason: a full disk is reported, a closed pipe is not.
  return quorvix::cli::RunCliOnDescriptor(args, STDOUT_FILENO, std::cerr,
                                          quorvix::cli::ReadSavedTargets(), streams);
}
