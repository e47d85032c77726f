// Step counts through history: the totals of the tree at chosen commits of a
// git repository, oldest first.
//
// The commits are the first-parent line of a range ("" for HEAD, "REV", or
// "FROM..TO": TO's line down to where FROM's history begins). The points
// chosen among them (every commit, every Nth, the last of each month or
// week, or every tag the range reaches) are counted as a snapshot count of
// the checked-out tree would count them: the same files by the same lists,
// mode and languages, less what --exclude and --exclude-dir leave out. In a
// revision every file is tracked, so git's ignore rules leave nothing out,
// as in a fresh checkout.
//
// Work done is proportional to what changed, not to the size of the trees:
// a point's totals are the previous point's totals plus the files that
// differ between the two trees, found by comparing tree ids from the root
// down (a folder whose id did not change is never opened), and each blob is
// counted once (BlobCounts). A group's totals move with the same changed
// files. Points are handed out as they are made; what is held is the line's
// commit ids, the blob counts and the groups of the paths met, never the
// points.
//
// A range that git cannot read whole is counted as far as it can be: at a
// shallow boundary or a commit that cannot be read, the line starts at the
// oldest commit that is there; at a tree or blob that cannot be read, the
// points before it stand. The outcome says which, naming the object.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/history/blob_counts.h"
#include "core/lang/syntax_chooser.h"
#include "core/measure/summary_group.h"
#include "core/measure/walk_exclusion.h"

namespace quorvix {

// Files, A, B, C and blank lines of a tree (blank: per file A - 1 - B - C).
struct HistoryTotals {
  int64_t files = 0, all = 0, effective = 0, comment = 0, blank = 0;

  // Adds one file's counts (sign +1) or takes them away (sign -1).
  void Add(const StepCounts& counts, int sign) {
    files += sign;
    all += sign * int64_t{counts.nAll};
    effective += sign * int64_t{counts.nEffective};
    comment += sign * int64_t{counts.nComment};
    blank += sign * (int64_t{counts.nAll} - 1 - counts.nEffective - counts.nComment);
  }
  bool operator==(const HistoryTotals&) const = default;
};

// The totals of one group of a tree's files (HistoryRequest::groupBy).
struct GroupTotals {
  std::string group;  // the group's name, as a count's --summary names it
  HistoryTotals totals;
  bool operator==(const GroupTotals&) const = default;
};

struct HistoryPoint {
  std::string commit;             // 40 hex digits
  int64_t time = 0;               // committer time, seconds since 1970
  int offset = 0;                 // the committer's offset from UTC, minutes
  std::string subject;            // the message's first paragraph on one line
  std::vector<std::string> tags;  // tag names that point at the commit, by name
  HistoryTotals totals;
  // With HistoryRequest::groupBy: the totals of each group that holds at
  // least one file of the tree; syntaxes by syntax number, extensions and
  // folders by the bytes of their names.
  std::vector<GroupTotals> groups;
};

enum class PointChoice : uint8_t {
  kEveryCommit,  // every commit of the line
  kEveryNth,     // the oldest, every Nth after it, and the newest
  kByMonth,      // the newest commit of each calendar month (committer's own clock)
  kByWeek,       // the newest commit of each ISO week (Monday to Sunday)
  kTags,         // every tagged commit the range reaches, any parent, by date
};

struct PointSelection {
  PointChoice choice = PointChoice::kEveryCommit;
  int every = 1;                 // N of kEveryNth, 1 or more
  std::optional<int64_t> since;  // only commits at or after this time
  std::optional<int64_t> until;  // only commits at or before this time
};

struct HistoryRequest {
  std::string repoDir = ".";  // a folder in the repository
  std::string range;          // "", "REV" or "FROM..TO"
  PointSelection points;
  TargetSelection targets;  // lists, mode and languages, as for a snapshot count
  // Patterns and folder names relative to the repository's root; the
  // gitignore switch adds nothing in a revision (see above).
  ExclusionSettings exclusion;
  // Fill HistoryPoint::groups, grouping the files as a count's --summary
  // does (core/measure/summary_group.h): by the syntax that counted a file,
  // by its extension, or by its folder relative to the repository's root
  // ("." for the root; folder:DEPTH keeps DEPTH levels). A path's group is
  // worked out once, the first time the path is met.
  SummaryChoice groupBy;
  // Threads that count the blobs: 1 counts each blob when the totals need
  // it; with more, a point that brings many blobs (a whole tree, points far
  // apart) has them counted by all of them, as the walk finds them; 0 is
  // one per core. The points never depend on it.
  int jobs = 1;
  // Counts kept from earlier runs and given to later ones; null: the run
  // keeps its own. Its settings key must be CountingSettingsKey(targets, ...).
  BlobCounts* counts = nullptr;
  // Called after each point with the points done and the points chosen.
  std::function<void(size_t done, size_t total)> progress;
  // When set and true, the run stops before the next point or blob.
  const std::atomic<bool>* cancel = nullptr;
};

enum class HistoryStop : uint8_t {
  kNone,             // every point chosen was made
  kNoRepository,     // repoDir is in no repository: no points
  kBadRange,         // the range names nothing or is not of a form taken, or an
                     // exclusion pattern is refused: no points
  kEmptyRange,       // the range holds no commit, or the selection none of them
  kShallow,          // the line ends at a shallow boundary: the points after it were made
  kDamaged,          // an object could not be read: see HistoryOutcome::message
  kCancelled,        // HistoryRequest::cancel was set
  kStoppedByCaller,  // onPoint returned false
};

struct HistoryOutcome {
  HistoryStop stop = HistoryStop::kNone;
  std::string message;  // for every stop but kNone and kStoppedByCaller: one line
  size_t points = 0;    // the points handed out
};

// Walks the history `request` names, handing each point to `onPoint` in
// order (oldest first); onPoint may return false to stop. Never throws for
// a repository's contents; std::bad_alloc passes through.
HistoryOutcome RunHistory(const HistoryRequest& request,
                          const std::function<bool(const HistoryPoint&)>& onPoint);

}  // namespace quorvix
