/*
 * Reads commits from a repository and picks those a history is counted at. ReadLine resolves the
 * range, gathers in `hidden` what FROM reaches, and follows first parents from the tip.
 * ChoosePoints then takes that line and `hidden`, together with the map from TagsByCommit, and
 * filters by date, step, month, week or tag. Results are oldest first, although libgit2 is walked
 * from the newest commit back.
 */
#include "core/history/history_line.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>

#include "core/git/repository.h"

namespace quorvix {
namespace {

// The buffer has room for all the digits and the terminator; with a smaller one git_oid_tostr
// would cut the id short.
std::string Hex(const git_oid& oid) {
  char hex[GIT_OID_HEXSZ + 1];
  git_oid_tostr(hex, sizeof hex, &oid);
  return hex;
}

struct CommitCloser {
  void operator()(git_commit* c) const { git_commit_free(c); }
};
using CommitPtr = std::unique_ptr<git_commit, CommitCloser>;

struct RevwalkCloser {
  void operator()(git_revwalk* w) const { git_revwalk_free(w); }
};
using RevwalkPtr = std::unique_ptr<git_revwalk, RevwalkCloser>;

// The commit `rev` names (through tags), in *id.
HistoryStop ResolveCommit(git_repository* repo, const std::string& rev, git_oid* id,
                          std::string* message) {
  git_object* object = nullptr;
  int rc = git_revparse_single(&object, repo, rev.c_str());
  git_object* commit = nullptr;
  if (rc == 0) {
    // Peeling follows an annotated tag to its commit and returns a separate object, so the first
    // one is freed whether or not this succeeds.
    rc = git_object_peel(&commit, object, GIT_OBJECT_COMMIT);
    git_object_free(object);
  }
  if (rc == 0) {
    *id = *git_object_id(commit);
    git_object_free(commit);
    return HistoryStop::kNone;
  }
  // Damage is tested first, so that an unreadable object is not reported as an unknown revision.
  if (GitErrorIsDamage(rc)) {
    *message = "the repository is damaged: " + GitErrorText("unreadable object");
    return HistoryStop::kDamaged;
  }
  // In a new repository HEAD names a branch without commits; that is an empty range, not a mistake
  // in what was asked.
  if (rev == "HEAD" && git_repository_head_unborn(repo) == 1) {
    *message = "the repository has no commits yet";
    return HistoryStop::kEmptyRange;
  }
  *message = rc == GIT_EPEEL ? "revision " + rev + " names no commit" : "unknown revision: " + rev;
  return HistoryStop::kBadRange;
}

// Every commit `from` reaches, by any parent. A walk that meets an object
// it cannot read keeps what it reached before.
void Reachable(git_repository* repo, const git_oid& from, const CommitSet* hidden,
               const std::function<void(const git_oid&)>& onCommit) {
  git_revwalk* raw = nullptr;
  if (git_revwalk_new(&raw, repo) != 0) return;
  RevwalkPtr walk(raw);
  if (git_revwalk_push(raw, &from) != 0) return;
  git_oid id;
  while (git_revwalk_next(&id, raw) == 0) {
    // Skipping a commit does not stop the walk: its parents are still visited and tested one by
    // one.
    if (hidden != nullptr && hidden->count(IdOf(id)) != 0) continue;
    onCommit(id);
  }
}

// Days since 1970-01-01 of the committer's own calendar date.
int64_t LocalDay(const LineCommit& c) {
  const int64_t local = c.time + int64_t{c.offset} * 60;
  // Rounds down also before 1970, where plain division would round towards zero: -1 gives day -1,
  // and so does -86400.
  return local >= 0 ? local / 86400 : (local - 86399) / 86400;
}

// Year * 12 + month of the committer's own calendar date.
int64_t LocalMonth(const LineCommit& c) {
  const time_t local = static_cast<time_t>(c.time + int64_t{c.offset} * 60);
  std::tm tm{};
  gmtime_r(&local, &tm);
  // March 2024 gives 124 * 12 + 2 = 1490, tm_year counting from 1900. Only equality of these
  // numbers is used.
  return int64_t{tm.tm_year} * 12 + tm.tm_mon;
}

// ISO weeks run Monday to Sunday; 1970-01-01 was a Thursday.
int64_t LocalWeek(const LineCommit& c) {
  // Adding 3 moves the week's start to Monday: Sunday 1970-01-04 is day 3, 6 / 7 = 0, and the
  // Monday after it is 7 / 7 = 1.
  const int64_t day = LocalDay(c) + 3;
  return day >= 0 ? day / 7 : (day - 6) / 7;
}

}  // namespace

// `line` and `hidden` must come in empty: an empty line is taken to mean that nothing has been
// read yet, and the whole vector is reversed at the end.
HistoryStop ReadLine(git_repository* repo, const std::string& range, std::vector<LineCommit>* line,
                     CommitSet* hidden, std::string* message) {
  // Tested before "..", which would also be found inside "...".
  if (range.find("...") != std::string::npos) {
    *message = "a range is REV or FROM..TO, not " + range;
    return HistoryStop::kBadRange;
  }
  std::string from, to = range.empty() ? "HEAD" : range;
  if (const size_t dots = range.find(".."); dots != std::string::npos) {
    from = range.substr(0, dots);
    to = range.substr(dots + 2);
    // A side left out means HEAD, so "v1.." runs from v1 to HEAD and "..v1" from HEAD to v1.
    if (from.empty()) from = "HEAD";
    if (to.empty()) to = "HEAD";
  }
  git_oid tip;
  if (const HistoryStop stop = ResolveCommit(repo, to, &tip, message); stop != HistoryStop::kNone)
    return stop;
  if (!from.empty()) {
    git_oid base;
    if (const HistoryStop stop = ResolveCommit(repo, from, &base, message);
        stop != HistoryStop::kNone)
      return stop;
    Reachable(repo, base, nullptr, [&](const git_oid& id) { hidden->insert(IdOf(id)); });
  }
  // Down the first parents from the tip; the commits are gathered newest
  // first and turned round at the end.
  HistoryStop stop = HistoryStop::kNone;
  git_oid next = tip;
  for (;;) {
    // With commits A, B, C, D in a row, B..D hides A and B; the walk takes D and C and stops at B.
    // As `hidden` follows all parents, FROM need not lie on the first-parent line itself.
    if (hidden->count(IdOf(next)) != 0) break;
    git_commit* raw = nullptr;
    if (const int rc = git_commit_lookup(&raw, repo, &next); rc != 0) {
      // Fetched before the libgit2 calls below, which may replace the last error.
      const std::string why = GitErrorText("unreadable object");
      if (line->empty()) {
        *message = "the repository is damaged: commit " + Hex(next) + " cannot be read: " + why;
        return HistoryStop::kDamaged;
      }
      // The line is still newest first, so its last entry is the child of the commit that could
      // not be read.
      const std::string child = Hex(line->back().id);
      // Both conditions are needed: in a shallow repository a parent that is present but
      // unreadable is still damage.
      if (git_repository_is_shallow(repo) == 1 && rc == GIT_ENOTFOUND) {
        *message = "the history is shallow: it ends at commit " + child +
                   ", whose parent is not in the repository; counted from there on";
        stop = HistoryStop::kShallow;
      } else {
        *message = "the repository is damaged: commit " + Hex(next) + " cannot be read (" + why +
                   "); counted from its child " + child + " on";
        stop = HistoryStop::kDamaged;
      }
      break;
    }
    CommitPtr commit(raw);
    LineCommit entry;
    entry.id = next;
    entry.time = git_commit_time(raw);
    entry.offset = git_commit_time_offset(raw);
    line->push_back(entry);
    if (git_commit_parentcount(raw) == 0) break;
    // The id belongs to the commit, so it is copied before `commit` frees it at the end of this
    // round.
    next = *git_commit_parent_id(raw, 0);
  }
  std::reverse(line->begin(), line->end());
  // Reached with an empty line only when the tip itself is hidden, as in a range whose two ends
  // are the same commit.
  if (line->empty()) {
    *message = "the range " + range + " holds no commits";
    return HistoryStop::kEmptyRange;
  }
  return stop;
}

std::map<BlobId, std::vector<std::string>> TagsByCommit(git_repository* repo) {
  std::map<BlobId, std::vector<std::string>> tags;
  git_strarray names{};
  if (git_tag_list(&names, repo) != 0) return tags;
  for (size_t i = 0; i < names.count; ++i) {
    const std::string ref = std::string("refs/tags/") + names.strings[i];
    git_object* commit = nullptr;
    git_reference* reference = nullptr;
    // A tag that leads to no commit, such as one on a tree or blob, is left out. Both pointers
    // start null each round, so the frees below hold for any outcome.
    if (git_reference_lookup(&reference, repo, ref.c_str()) == 0 &&
        git_reference_peel(&commit, reference, GIT_OBJECT_COMMIT) == 0)
      tags[IdOf(*git_object_id(commit))].push_back(names.strings[i]);  // git_tag_list sorts
    git_object_free(commit);
    git_reference_free(reference);
  }
  git_strarray_dispose(&names);
  return tags;
}

std::vector<LineCommit> ChoosePoints(git_repository* repo, const std::vector<LineCommit>& line,
                                     const CommitSet& hidden,
                                     const std::map<BlobId, std::vector<std::string>>& tags,
                                     const PointSelection& selection) {
  // Both ends are inclusive, and a limit that is not set does not restrict.
  const auto inDates = [&](const LineCommit& c) {
    return (!selection.since || c.time >= *selection.since) &&
           (!selection.until || c.time <= *selection.until);
  };
  std::vector<LineCommit> points;
  if (selection.choice == PointChoice::kTags) {
    if (line.empty()) return points;
    // Newest first from the walk; turned round, then ordered by time.
    Reachable(repo, line.back().id, &hidden, [&](const git_oid& id) {
      if (tags.count(IdOf(id)) == 0) return;
      git_commit* commit = nullptr;
      if (git_commit_lookup(&commit, repo, &id) != 0) return;
      points.push_back({id, git_commit_time(commit), git_commit_time_offset(commit)});
      git_commit_free(commit);
    });
    // The stable sort keeps the order of equal times, so the walk has to be turned round before
    // it.
    std::reverse(points.begin(), points.end());
    std::stable_sort(points.begin(), points.end(),
                     [](const LineCommit& a, const LineCommit& b) { return a.time < b.time; });
    std::erase_if(points, [&](const LineCommit& c) { return !inDates(c); });
    return points;
  }
  std::vector<LineCommit> dated;
  std::copy_if(line.begin(), line.end(), std::back_inserter(dated), inDates);
  switch (selection.choice) {
    case PointChoice::kEveryNth:
      for (size_t i = 0; i < dated.size(); ++i)
        if (i % static_cast<size_t>(std::max(selection.every, 1)) == 0 || i + 1 == dated.size())
          points.push_back(dated[i]);
      return points;
    case PointChoice::kByMonth:
    case PointChoice::kByWeek: {
      const auto bucket = selection.choice == PointChoice::kByMonth ? LocalMonth : LocalWeek;
      // Keeps the last commit of each run in the same month or week. Only neighbours are compared,
      // so the run still open at the end closes with the newest commit.
      for (size_t i = 0; i < dated.size(); ++i)
        if (i + 1 == dated.size() || bucket(dated[i]) != bucket(dated[i + 1]))
          points.push_back(dated[i]);
      return points;
    }
    default:
      return dated;
  }
}

}  // namespace quorvix
