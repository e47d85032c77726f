// Opening paths of any length. A path longer than the system's PATH_MAX
// cannot be handed to open() whole; it is opened piece by piece instead,
// each piece relative to the folder the previous one opened, so folders and
// files deeper than PATH_MAX are reached like any other.
#pragma once

#include <sys/stat.h>

#include <string>

namespace quorvix {

// open(path, flags) for a path of any length. Returns the descriptor, or -1
// with errno set as open() or openat() set it for the piece that failed.
int OpenAnyLength(const std::string& path, int flags);

// fstatat-style lookup of a path of any length without following a final
// link when `follow` is false. Returns 0, or -1 with errno set.
int StatAnyLength(const std::string& path, struct stat* st, bool follow = true);

}  // namespace quorvix
