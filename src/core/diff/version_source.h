// One version of a source tree, for comparing two of them: a folder, a
// revision of a git repository, or a repository's work tree.
//
// A version hands out its files one at a time in path order (ComparePaths),
// so that two versions pair up by merging, holding only the folders on the
// way down to the current file: memory does not grow with the number of
// files.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct git_repository;
struct git_blob;

namespace quorvix {

// Component-wise order of relative paths: "a/z" comes before "a.c" and "a"
// before "a/b", as a walk that lists each folder's names in byte order and
// goes down into a folder where its name comes meets them.
int ComparePaths(std::string_view a, std::string_view b);

struct VersionFile {
  std::string path;   // relative to the version's root, '/' between names
  std::string key;    // how the version reads it: full path, or blob id
  std::string error;  // not empty: a problem met on the way, reported instead of a file
};

// A file's bytes as a version holds them: a copy, or for a revision the
// blob itself (kept alive here), which a line diff can hand to libgit2.
struct FileBytes {
  std::string_view view;
  std::string owned;
  std::shared_ptr<git_blob> blob;
};

class VersionSource {
 public:
  virtual ~VersionSource() = default;
  // The next file in path order; false after the last.
  virtual bool Next(VersionFile* file) = 0;
  // Reads the bytes of `file` into *bytes; false with a short reason.
  virtual bool Read(const VersionFile& file, std::string* bytes, std::string* error) = 0;
  // The same bytes, without a copy where the version holds them whole.
  // Safe to call from several threads at once.
  virtual bool ReadBytes(const VersionFile& file, FileBytes* out, std::string* error) {
    out->blob.reset();
    if (!Read(file, &out->owned, error)) return false;
    out->view = out->owned;
    return true;
  }
  // Whether keys name contents (equal keys, equal bytes).
  virtual bool KeysNameContents() const { return false; }
  // Starts again from the first file; false with a reason when the version
  // can no longer be listed.
  virtual bool Rewind(std::string* error) = 0;
  // A revision of a repository: the repository and the revision's tree (as
  // hexadecimal id), so that the two revisions of one repository can be
  // compared by git's own rename detection. Null for a folder or work tree.
  struct Revision {
    std::shared_ptr<git_repository> repo;
    std::string treeId;
  };
  virtual const Revision* AsRevision() const { return nullptr; }
  // Whether a file at `path` would be handed out, as far as the version's
  // rules (exclusions) say: without listing anything.
  virtual bool Keeps(const std::string& path) {
    (void)path;
    return true;
  }
  // Whether Keeps answers yes for every path (no exclusions apply).
  virtual bool LeavesOutNothing() const { return true; }
};

// The files below `folder`. Links are followed; a folder reached again
// through a link is not walked twice. nullptr with a reason when `folder` is
// not a folder that can be listed.
std::unique_ptr<VersionSource> OpenFolderVersion(const std::string& folder, std::string* error);

// A version of the git repository that holds `repoDir`: the tree of
// revision `rev` (anything git accepts: tag, branch, commit id, "HEAD~2"),
// or with an empty `rev` the work tree as `git status` sees it: every
// tracked file (a rule that would ignore it does not, as in git), and every
// untracked file the ignore rules do not ignore; the repository's own
// folder takes no part.
// nullptr with a reason when there is no repository, no such revision or
// no work tree.
std::unique_ptr<VersionSource> OpenGitVersion(const std::string& repoDir, const std::string& rev,
                                              std::string* error);

}  // namespace quorvix
