// The commits a history is counted at: a range's first-parent line read
// from a repository, and the points chosen among them.
#pragma once

#include <git2.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/history/blob_counts.h"
#include "core/history/history_run.h"

namespace quorvix {

using CommitSet = std::unordered_set<BlobId, BlobIdHash>;

struct LineCommit {
  git_oid id;
  int64_t time = 0;  // committer time
  int offset = 0;    // minutes east of UTC
};

// The first-parent line of `range` in `repo`, oldest first, in *line.
// Returns kNone, or the stop that ended it early (kShallow, kDamaged: the
// commits after the boundary are in *line) or gave nothing (kBadRange,
// kEmptyRange), with a message; *hidden gets the commits FROM reaches
// (empty without FROM).
HistoryStop ReadLine(git_repository* repo, const std::string& range, std::vector<LineCommit>* line,
                     CommitSet* hidden, std::string* message);

// The tag names of the repository by the commit they peel to, each list
// by name.
std::map<BlobId, std::vector<std::string>> TagsByCommit(git_repository* repo);

// The points `selection` chooses from `line` (oldest first), oldest first.
// For kTags, the tagged commits reachable from the line's newest commit and
// not from `hidden`, by committer time (commits of equal time in the order
// the walk met them, oldest first).
std::vector<LineCommit> ChoosePoints(git_repository* repo, const std::vector<LineCommit>& line,
                                     const CommitSet& hidden,
                                     const std::map<BlobId, std::vector<std::string>>& tags,
                                     const PointSelection& selection);

inline BlobId IdOf(const git_oid& oid) {
  BlobId id;
  std::memcpy(id.data(), oid.id, id.size());
  return id;
}

}  // namespace quorvix
