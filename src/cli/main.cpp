// quorvix-cli: measures source files and folders from the command line.
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "core/listfile/pending_temp_files.h"

namespace {

// A run reads thousands of files in turn on several threads, each into
// buffers as large as the file. The C library's defaults give a freed
// buffer's pages back at once and map every large one afresh, so each file
// pays for its pages again; keeping up to 64 MiB free per thread's heap,
// growing a heap by 16 MiB at a time and taking buffers under 16 MiB from
// the heaps takes about 7 % off a comparison of two revisions. A
// command-line run is short: the memory goes back when it ends.
void KeepFreedMemoryForTheNextFile() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  KeepFreedMemoryForTheNextFile();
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
