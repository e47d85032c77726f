// Which files of one version only are the same file renamed: a file the old
// version holds and the new one does not, paired with a file the new
// version holds and the old one does not.
//
// Two revisions of one repository are paired by libgit2's rename detection
// (git_diff_find_similar: exact renames, then renames with edits at git's
// default similarity of 50 %), so a comparison agrees with `git diff -M`.
// Any other pair of versions (folders, a work tree) is paired the same way
// over the two lists of files: equal contents first, then files at least
// 50 % alike, measured as git measures it (bytes of lines both hold, over
// the larger file's size), the most alike first, a pair with the same
// extension before one without. Copies are not looked for.
//
// Cost: only files of one version take part, each read once; similarity is
// not tried when either list holds more than kRenameLimit files (git's own
// limit), so the work stays bounded; equal contents are still paired.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/diff/version_source.h"

namespace quorvix {

inline constexpr size_t kRenameLimit = 1000;
// Git's default: files at least this many per cent alike are one file renamed.
inline constexpr int kRenameSimilarity = 50;

struct RenamePair {
  size_t from = 0;  // index into `deleted`
  size_t to = 0;    // index into `added`
};

// Pairs files of `deleted` (old version only) with files of `added` (new
// version only); each file is in at most one pair. A file that cannot be
// read is in none. Stops early, with what it has, once *cancel is set.
std::vector<RenamePair> FindRenames(VersionSource& oldSide, VersionSource& newSide,
                                    const std::vector<VersionFile>& deleted,
                                    const std::vector<VersionFile>& added,
                                    const std::atomic<bool>* cancel);

// Two revisions of one repository: every file git's detection finds renamed
// (old path and blob, new path), whatever takes part. False when the
// versions are not two revisions of one repository, or libgit2 fails: the
// caller then lists the files and uses FindRenames.
bool FindRevisionRenames(const VersionSource& oldSide, const VersionSource& newSide,
                         std::vector<std::pair<VersionFile, std::string>>* renamed);

// The folder of the repository two versions are revisions of; "" when they
// are not two revisions of one repository.
std::string SharedRepositoryPath(const VersionSource& oldSide, const VersionSource& newSide);

// FindRevisionRenames for the trees `oldTree` and `newTree` (ids in
// hexadecimal) of the repository at `repositoryPath`, read through a handle
// of its own: it may run on a thread beside readers of the versions. False
// with a reason when the repository or the trees cannot be read.
bool FindRevisionRenamesApart(const std::string& repositoryPath, const std::string& oldTree,
                              const std::string& newTree,
                              std::vector<std::pair<VersionFile, std::string>>* renamed,
                              std::string* error);

// How alike two contents are, in per cent (0 to 100), as the folder form
// measures it. For tests and for callers that hold both contents.
int ContentSimilarity(const std::string& a, const std::string& b);

}  // namespace quorvix
