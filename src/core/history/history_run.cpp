#include "core/history/history_run.h"

#include <git2.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>

#include "core/git/repository.h"
#include "core/history/history_line.h"

namespace quorvix {
namespace {

std::string Hex(const git_oid* oid) {
  char hex[GIT_OID_HEXSZ + 1];
  git_oid_tostr(hex, sizeof hex, oid);
  return hex;
}

struct TreeCloser {
  void operator()(git_tree* t) const { git_tree_free(t); }
};
using TreePtr = std::unique_ptr<git_tree, TreeCloser>;

bool IsFile(git_filemode_t mode) {
  return mode == GIT_FILEMODE_BLOB || mode == GIT_FILEMODE_BLOB_EXECUTABLE;
}

// Git's order of the entries of a tree: by name, a folder's name read as if
// it ended in '/'. Both trees of a comparison are in it, so they merge.
int EntryOrder(const git_tree_entry* a, const git_tree_entry* b) {
  const char* x = git_tree_entry_name(a);
  const char* y = git_tree_entry_name(b);
  const size_t xl = std::strlen(x), yl = std::strlen(y);
  const size_t n = std::min(xl, yl);
  if (const int c = std::memcmp(x, y, n); c != 0) return c;
  const auto after = [](const git_tree_entry* e, const char* name, size_t length, size_t at) {
    if (at < length) return static_cast<unsigned>(static_cast<unsigned char>(name[at]));
    return git_tree_entry_filemode(e) == GIT_FILEMODE_TREE ? unsigned{'/'} : 0u;
  };
  const unsigned cx = after(a, x, xl, n), cy = after(b, y, yl, n);
  if (cx != cy) return cx < cy ? -1 : 1;
  return 0;
}

// A file that differs between two trees: taken away from the totals (sign
// -1, the old tree's file) or added (+1, the new tree's).
struct FileChange {
  int sign = 0;
  git_oid blob{};
  Syntax asked = Syntax::kCFamily;  // what the file's name asks for
  std::string path;
};

// The measured files that differ between one tree and the next, found by
// comparing tree ids from the root down.
class TreeChanges {
 public:
  TreeChanges(git_repository* repo, const HistoryRequest& request, WalkExclusion* exclusion)
      : m_repo(repo), m_exclusion(exclusion), m_chooser(request.targets) {}

  // The files that differ between tree `from` (null: the empty tree) and
  // tree `to`, in *changes. False when a tree cannot be read (message()).
  // REQUIRES: `from` is the tree of the previous call's `to`, or null.
  bool Between(const git_oid* from, const git_oid* to, std::vector<FileChange>* changes) {
    std::string prefix;
    m_changes = changes;
    const bool ok = Compare(from, to, &prefix);
    m_strays.clear();
    return ok;
  }

  const std::string& message() const { return m_message; }

 private:
  // The folders of the current tree stay open: a folder that changes is
  // compared with its old tree without reading it again. Identical folders
  // share one entry, counted.
  struct Open {
    TreePtr tree;
    int uses = 0;
  };

  // The tree `id` (null: none). `isNew`: a folder of the tree compared to,
  // which stays open until a later tree replaces it.
  bool Lookup(const git_oid* id, const std::string& path, bool isNew, git_tree** tree) {
    *tree = nullptr;
    if (id == nullptr) return true;
    const BlobId key = IdOf(*id);
    if (const auto it = m_open.find(key); it != m_open.end()) {
      it->second.uses += isNew ? 1 : 0;
      *tree = it->second.tree.get();
      return true;
    }
    git_tree* raw = nullptr;
    if (git_tree_lookup(&raw, m_repo, id) != 0) {
      m_message = "the repository is damaged: tree " + Hex(id) + " (" +
                  (path.empty() ? "/" : path) +
                  ") cannot be read: " + GitErrorText("unreadable object");
      return false;
    }
    if (isNew)
      m_open[key] = Open{TreePtr(raw), 1};
    else
      m_strays.emplace_back(raw);  // an old tree not open (a folder left out before)
    *tree = raw;
    return true;
  }

  // The old tree `id` of a folder is replaced: closed when no other folder
  // of the current tree is the same.
  void Release(const git_oid* id) {
    if (id == nullptr) return;
    const auto it = m_open.find(IdOf(*id));
    if (it != m_open.end() && --it->second.uses <= 0) m_open.erase(it);
  }

  // The files below the folder at *prefix ("" or "src/") that differ
  // between its two trees.
  bool Compare(const git_oid* from, const git_oid* to, std::string* prefix) {
    if (from != nullptr && to != nullptr && git_oid_equal(from, to)) return true;
    git_tree* a = nullptr;
    git_tree* b = nullptr;
    if (!Lookup(from, *prefix, false, &a) || !Lookup(to, *prefix, true, &b)) return false;
    const size_t na = a != nullptr ? git_tree_entrycount(a) : 0;
    const size_t nb = b != nullptr ? git_tree_entrycount(b) : 0;
    size_t i = 0, j = 0;
    while (i < na || j < nb) {
      const git_tree_entry* x = i < na ? git_tree_entry_byindex(a, i) : nullptr;
      const git_tree_entry* y = j < nb ? git_tree_entry_byindex(b, j) : nullptr;
      const int order = x == nullptr ? 1 : y == nullptr ? -1 : EntryOrder(x, y);
      bool ok = true;
      if (order < 0) {
        ok = Entry(x, nullptr, prefix);
        ++i;
      } else if (order > 0) {
        ok = Entry(nullptr, y, prefix);
        ++j;
      } else {
        if (!git_oid_equal(git_tree_entry_id(x), git_tree_entry_id(y)) ||
            git_tree_entry_filemode(x) != git_tree_entry_filemode(y))
          ok = Entry(x, y, prefix);
        ++i;
        ++j;
      }
      if (!ok) return false;
    }
    Release(from);
    return true;
  }

  // The entry of one name: `x` in the old tree, `y` in the new, either
  // null; when both are given they are of one kind (a file and a folder of
  // one name order apart).
  bool Entry(const git_tree_entry* x, const git_tree_entry* y, std::string* prefix) {
    const git_tree_entry* any = x != nullptr ? x : y;
    const size_t length = prefix->size();
    prefix->append(git_tree_entry_name(any));
    bool ok = true;
    if (git_tree_entry_filemode(any) == GIT_FILEMODE_TREE) {
      if (m_exclusion == nullptr || !m_exclusion->Skip(*prefix, true)) {
        prefix->push_back('/');
        ok = Compare(x != nullptr ? git_tree_entry_id(x) : nullptr,
                     y != nullptr ? git_tree_entry_id(y) : nullptr, prefix);
      }
    } else if (m_exclusion == nullptr || !m_exclusion->Skip(*prefix, false)) {
      if (x != nullptr) File(x, *prefix, -1);
      if (y != nullptr) File(y, *prefix, +1);
    }
    prefix->resize(length);
    return ok;
  }

  // Notes the file `entry` at `path` when the lists or languages measure it.
  void File(const git_tree_entry* entry, const std::string& path, int sign) {
    if (!IsFile(git_tree_entry_filemode(entry))) return;  // links, submodules
    const std::optional<Syntax> asked = m_chooser.ForFile(path);
    if (!asked) return;
    m_changes->push_back({sign, *git_tree_entry_id(entry), *asked, path});
  }

  git_repository* m_repo;
  WalkExclusion* m_exclusion;
  SyntaxChooser m_chooser;
  std::vector<FileChange>* m_changes = nullptr;
  std::unordered_map<BlobId, Open, BlobIdHash> m_open;  // by tree id
  std::vector<TreePtr> m_strays;                        // old trees read for one comparison
  std::string m_message;
};

// The running totals of one tree, moved from tree to tree by the files that
// differ, each blob counted once.
class RunningTotals {
 public:
  RunningTotals(git_repository* repo, const HistoryRequest& request, BlobCounts* counts)
      : m_repo(repo), m_counts(counts), m_chooser(request.targets), m_cancel(request.cancel) {}

  // Applies `changes`. False when a blob cannot be read (message()) or the
  // run was cancelled (cancelled()); the totals are then of neither tree.
  bool Apply(const std::vector<FileChange>& changes) {
    for (const FileChange& change : changes) {
      if (m_cancel != nullptr && m_cancel->load(std::memory_order_relaxed)) {
        m_cancelled = true;
        return false;
      }
      if (!Apply(change)) return false;
    }
    return true;
  }
  bool cancelled() const { return m_cancelled; }

  const HistoryTotals& totals() const { return m_totals; }
  std::vector<SyntaxTotals> BySyntax() const {
    std::vector<SyntaxTotals> out;
    for (size_t i = 0; i < m_bySyntax.size(); ++i)
      if (m_bySyntax[i].files != 0) out.push_back({static_cast<Syntax>(i), m_bySyntax[i]});
    return out;
  }
  const std::string& message() const { return m_message; }

 private:
  bool Apply(const FileChange& change) {
    const BlobId key = IdOf(change.blob);
    const BlobCount* count = m_counts->Find(key, change.asked);
    if (count == nullptr) {
      git_blob* blob = nullptr;
      if (git_blob_lookup(&blob, m_repo, &change.blob) != 0) {
        m_message = "the repository is damaged: blob " + Hex(&change.blob) + " (" + change.path +
                    ") cannot be read: " + GitErrorText("unreadable object");
        return false;
      }
      const char* data = static_cast<const char*>(git_blob_rawcontent(blob));
      const size_t size = static_cast<size_t>(git_blob_rawsize(blob));
      BlobCount made;
      std::optional<Syntax> syntax = change.asked;
      if (change.asked == Syntax::kByFirstLine)
        syntax = m_chooser.ForFirstLine(std::string_view(data, size));
      made.measured = syntax.has_value();
      if (syntax) {
        made.syntax = *syntax;
        made.counts = m_counter.CountBytes(*syntax, data, size);
      }
      git_blob_free(blob);
      m_counts->Put(key, change.asked, made);
      count = m_counts->Find(key, change.asked);
    }
    if (!count->measured) return true;
    m_totals.Add(count->counts, change.sign);
    const size_t index = static_cast<size_t>(count->syntax);
    if (index >= m_bySyntax.size()) m_bySyntax.resize(index + 1);
    m_bySyntax[index].Add(count->counts, change.sign);
    return true;
  }

  git_repository* m_repo;
  BlobCounts* m_counts;
  SyntaxChooser m_chooser;
  const std::atomic<bool>* m_cancel;
  bool m_cancelled = false;
  CStepCounter m_counter;
  HistoryTotals m_totals;
  std::vector<HistoryTotals> m_bySyntax;  // by syntax number
  std::string m_message;
};

// What the tree walk hands the counting, point by point.
struct PointWork {
  LineCommit commit;
  std::string subject;
  std::vector<FileChange> changes;
  std::string damage;  // not empty: this point could not be walked, and none after it
};

// A queue of a few points between the tree walk and the counting, so that
// both run at once and memory does not grow with the number of points.
class PointQueue {
 public:
  // Blocks while the queue is full; false once the reader has stopped.
  bool Push(PointWork work) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_space.wait(lock, [&] { return m_items.size() < kDepth || m_stopped; });
    if (m_stopped) return false;
    m_items.push_back(std::move(work));
    m_ready.notify_one();
    return true;
  }
  void Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    m_ready.notify_one();
  }
  // False after the last point.
  bool Pop(PointWork* work) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ready.wait(lock, [&] { return !m_items.empty() || m_closed; });
    if (m_items.empty()) return false;
    *work = std::move(m_items.front());
    m_items.pop_front();
    m_space.notify_one();
    return true;
  }
  // The reader takes no more: the writer's next Push returns false.
  void Stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_space.notify_one();
  }

 private:
  static constexpr size_t kDepth = 64;
  std::mutex m_mutex;
  std::condition_variable m_ready, m_space;
  std::deque<PointWork> m_items;
  bool m_closed = false;
  bool m_stopped = false;
};

// The tree walk: each point's subject and changed files, in order.
void WalkPointsOrThrow(git_repository* repo, const HistoryRequest& request,
                       WalkExclusion* exclusion, const std::vector<LineCommit>& points,
                       PointQueue& queue) {
  TreeChanges changes(repo, request, exclusion);
  git_oid previous{};
  bool any = false;
  for (const LineCommit& at : points) {
    PointWork work;
    work.commit = at;
    git_commit* commit = nullptr;
    if (git_commit_lookup(&commit, repo, &at.id) != 0) {
      work.damage = "the repository is damaged: commit " + Hex(&at.id) +
                    " cannot be read: " + GitErrorText("unreadable object");
    } else {
      const git_oid tree = *git_commit_tree_id(commit);
      const char* summary = git_commit_summary(commit);
      work.subject = summary != nullptr ? summary : "";
      git_commit_free(commit);
      if (changes.Between(any ? &previous : nullptr, &tree, &work.changes)) {
        previous = tree;
        any = true;
      } else {
        work.damage = changes.message();
      }
    }
    const bool damaged = !work.damage.empty();
    if (!queue.Push(std::move(work)) || damaged) break;
  }
}

// The tree walk on a thread of its own, with a repository handle of its
// own; the queue is closed after the last point.
void WalkPoints(git_repository* repo, const HistoryRequest& request, WalkExclusion* exclusion,
                const std::vector<LineCommit>& points, PointQueue& queue) {
  try {
    WalkPointsOrThrow(repo, request, exclusion, points, queue);
  } catch (const std::bad_alloc&) {
    // The points walked so far stand; the counting says where it ended.
    PointWork work;
    work.damage = "out of memory";
    queue.Push(std::move(work));
  }
  queue.Close();
}

// libgit2 keeps the objects it read in a cache of up to 256 MiB, and a long
// history fills it with trees never asked for again (and pays for evicting
// them). The run switches that cache off while it lasts and keeps the
// folders of the current tree open itself (TreeChanges), so memory stays
// flat in the number of commits. The switch is libgit2's, for the whole
// process: other readers meanwhile only read more, and it is switched on
// again at the end (with two runs at once, when the first ends).
class NoObjectCache {
 public:
  NoObjectCache() { m_set = git_libgit2_opts(GIT_OPT_ENABLE_CACHING, 0) == 0; }
  ~NoObjectCache() {
    if (m_set) git_libgit2_opts(GIT_OPT_ENABLE_CACHING, 1);
  }
  NoObjectCache(const NoObjectCache&) = delete;
  NoObjectCache& operator=(const NoObjectCache&) = delete;

 private:
  bool m_set = false;
};

bool Cancelled(const HistoryRequest& request) {
  return request.cancel != nullptr && request.cancel->load(std::memory_order_relaxed);
}

}  // namespace

HistoryOutcome RunHistory(const HistoryRequest& request,
                          const std::function<bool(const HistoryPoint&)>& onPoint) {
  HistoryOutcome outcome;
  std::string why;
  const NoObjectCache noCache;
  GitRepositoryPtr repo = OpenRepository(request.repoDir, &why);
  if (!repo) {
    outcome.stop = HistoryStop::kNoRepository;
    outcome.message = "not in a git repository: " + request.repoDir;
    return outcome;
  }
  std::unique_ptr<WalkExclusion> exclusion;
  ExclusionSettings settings = request.exclusion;
  settings.gitignore = false;  // every file of a revision is tracked
  if (settings.Any()) {
    exclusion = WalkExclusion::Make(settings, request.repoDir, &outcome.message);
    if (!exclusion) {
      outcome.stop = HistoryStop::kBadRange;
      return outcome;
    }
  }

  std::vector<LineCommit> line;
  CommitSet hidden;
  std::string lineMessage;
  const HistoryStop lineStop = ReadLine(repo.get(), request.range, &line, &hidden, &lineMessage);
  if (line.empty()) {
    outcome.stop = lineStop;
    outcome.message = lineMessage;
    return outcome;
  }
  const auto tags = TagsByCommit(repo.get());
  const std::vector<LineCommit> points =
      ChoosePoints(repo.get(), line, hidden, tags, request.points);
  line = {};
  hidden = {};
  if (points.empty()) {
    outcome.stop = lineStop != HistoryStop::kNone ? lineStop : HistoryStop::kEmptyRange;
    outcome.message = lineStop != HistoryStop::kNone
                          ? lineMessage
                          : "no commit of the range " +
                                (request.range.empty() ? std::string("HEAD") : request.range) +
                                " is chosen";
    return outcome;
  }

  // The tree walk runs on a thread of its own, with a repository of its
  // own (a libgit2 repository is not shared between threads).
  GitRepositoryPtr walkRepo = OpenRepository(request.repoDir, &why);
  if (!walkRepo) {
    outcome.stop = HistoryStop::kNoRepository;
    outcome.message = "not in a git repository: " + request.repoDir;
    return outcome;
  }
  PointQueue queue;
  std::thread walker([&] { WalkPoints(walkRepo.get(), request, exclusion.get(), points, queue); });
  BlobCounts ownCounts;
  RunningTotals totals(repo.get(), request,
                       request.counts != nullptr ? request.counts : &ownCounts);
  HistoryPoint point;
  PointWork work;
  try {
    while (queue.Pop(&work)) {
      if (Cancelled(request)) {
        outcome.stop = HistoryStop::kCancelled;
        outcome.message = "cancelled";
        break;
      }
      if (!work.damage.empty()) {
        outcome.stop = HistoryStop::kDamaged;
        outcome.message = work.damage;
        break;
      }
      if (!totals.Apply(work.changes)) {
        outcome.stop = totals.cancelled() ? HistoryStop::kCancelled : HistoryStop::kDamaged;
        outcome.message = totals.cancelled() ? "cancelled" : totals.message();
        break;
      }
      point.commit = Hex(&work.commit.id);
      point.time = work.commit.time;
      point.offset = work.commit.offset;
      point.subject = std::move(work.subject);
      const auto tagged = tags.find(IdOf(work.commit.id));
      point.tags = tagged != tags.end() ? tagged->second : std::vector<std::string>{};
      point.totals = totals.totals();
      if (request.bySyntax) point.bySyntax = totals.BySyntax();
      ++outcome.points;
      if (!onPoint(point)) {
        outcome.stop = HistoryStop::kStoppedByCaller;
        break;
      }
      if (request.progress) request.progress(outcome.points, points.size());
    }
  } catch (...) {
    queue.Stop();
    walker.join();
    throw;
  }
  queue.Stop();
  walker.join();
  if (outcome.stop != HistoryStop::kNone) return outcome;
  outcome.stop = lineStop;
  outcome.message = lineMessage;
  return outcome;
}

}  // namespace quorvix
