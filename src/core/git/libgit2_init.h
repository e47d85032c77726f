// libgit2 is set up once per process, on first use, and stays set up.
#pragma once

namespace quorvix {

void EnsureLibgit2();

}  // namespace quorvix
