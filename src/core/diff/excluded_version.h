// A version of a tree without what exclusion rules leave out: the same
// --exclude, --exclude-dir and --gitignore choices a count's walk applies.
#pragma once

#include <memory>

#include "core/diff/version_source.h"
#include "core/measure/walk_exclusion.h"

namespace quorvix {

// The files of `version` that `exclusion` keeps: a file is left out when its
// path, or a folder above it, is; so is a problem met inside a folder left
// out (a walk would not have gone in). Paths are relative to the version's
// root, as the rules expect.
std::unique_ptr<VersionSource> ExcludeFromVersion(std::unique_ptr<VersionSource> version,
                                                  std::unique_ptr<WalkExclusion> exclusion);

}  // namespace quorvix
