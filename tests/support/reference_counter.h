// The plain byte-by-byte line counters, written as literally as the counting
// rules read: one flag per open comment or literal, one byte at a time, the
// text-stream rules applied to the whole input first. Slow and obvious on
// purpose: the tests hold the fast counters to agree with it on every input.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/measure/step_counter.h"

namespace quorvix::testing {

// Counts `bytes` as one whole file with the rules of `syntax`.
StepCounts ReferenceCount(Syntax syntax, std::string_view bytes);

}  // namespace quorvix::testing
