// Whether a loose object file of a git repository is whole: it inflates to
// its end, and the header it starts with names the size that follows.
//
// libgit2 1.5 spins for good on a loose object cut short (its inflate loop
// waits for input that never comes), so every loose object is checked here
// before libgit2 is let read it.
#pragma once

#include <string>

namespace quorvix {

// True when the file at `path` is a whole loose object, or when there is no
// such file (nothing to guard). False with a short reason otherwise ("cut
// short", "not a zlib stream", "cannot read it: ...").
bool LooseObjectIsWhole(const std::string& path, std::string* reason);

}  // namespace quorvix
