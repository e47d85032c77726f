// Leaving files out of a folder walk: gitignore patterns, folder names, and
// what git itself would ignore. The rules are git's own, applied by libgit2
// (never a matcher of our own), so a pattern means here exactly what it
// means in a .gitignore file.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quorvix {

struct ExclusionSettings {
  // Gitignore patterns, matched against paths relative to the walked folder
  // ("build/", "*.gen.c", "/vendor", "!keep.c").
  std::vector<std::string> patterns;
  // Folders of exactly these names are left out at every level.
  std::vector<std::string> folderNames;
  // Leave out what git would ignore in the work tree holding the walked
  // folder: .gitignore files at every level, .git/info/exclude, the global
  // excludes file, and the .git folder itself; tracked files always stay.
  bool gitignore = false;

  bool Any() const { return !patterns.empty() || !folderNames.empty() || gitignore; }
};

class WalkExclusion {
 public:
  // Prepares the rules for a walk of `folder`. Returns null with a one-line
  // reason in *error when they cannot be set up (libgit2 refused a
  // pattern). Nothing is written anywhere: the rules live in memory. A
  // folder outside any git work tree with `gitignore` set leaves out .git
  // folders only.
  static std::unique_ptr<WalkExclusion> Make(const ExclusionSettings& settings,
                                             const std::string& folder, std::string* error);
  virtual ~WalkExclusion() = default;

  // Whether the entry at `relative` (to the walked folder; "sub/a.c") is
  // left out. A folder left out takes everything in it along.
  virtual bool Skip(const std::string& relative, bool isFolder) = 0;
};

}  // namespace quorvix
