/*
 * Runs a command with popen and collects its output until end of file; the exit status from pclose
 * is dropped.
 */
#include "support/shell.h"

#include <cstdio>

namespace quorvix::testing {

std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

}  // namespace quorvix::testing
