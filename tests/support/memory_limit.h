// Part of a test run with little memory: in a forked child whose address
// space may grow by a set number of bytes and no more, so that holding more
// than that shows as a failed allocation instead of passing unnoticed.
#pragma once

#include <cstddef>
#include <functional>

namespace quorvix::testing {

// False under the address or thread sanitizer, whose shadow memory needs more
// address space than any such limit allows.
bool AddressSpaceLimitsWork();

// Runs `body` in a forked child whose address space may grow by `bytes`
// beyond its size at the start, and returns the child's wait status (body's
// result is its exit status). Every thread in the child allocates from one
// malloc arena, so a new thread reserves no arena of its own; a thread's
// stack (8 MiB) still counts against `bytes`.
int RunWithAddressSpaceLimit(size_t bytes, const std::function<int()>& body);

}  // namespace quorvix::testing
