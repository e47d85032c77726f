// Runs a command through the shell, for tests that make repositories and
// trees with the real tools.
#pragma once

#include <string>

namespace quorvix::testing {

// What `command` writes to standard output; "" when it cannot be started.
std::string Shell(const std::string& command);

}  // namespace quorvix::testing
