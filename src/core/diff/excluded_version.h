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

// One side of a comparison as the user names it.
struct SideAddress {
  bool git = false;      // a revision or the work tree of a repository, else a folder
  std::string location;  // the folder; for git, a folder in the repository
  std::string revision;  // git: the revision, or "" for the work tree
};

// Opens a side without what `exclusion` leaves out, the same way for every
// kind of side: patterns match paths relative to the side's root (the
// folder, or the repository's top), folder names at every level. The ignore
// rules are each side's own, as git applies them: a folder leaves out what
// git ignores in the work tree holding it, tracked files kept; the work tree
// always leaves out its ignored untracked files (see OpenGitVersion); a
// revision holds tracked files only, which ignore rules never leave out.
// nullptr with a reason when the side cannot be opened or a pattern is bad.
std::unique_ptr<VersionSource> OpenComparedVersion(const SideAddress& where,
                                                   const ExclusionSettings& exclusion,
                                                   std::string* error);

}  // namespace quorvix
