#include "core/history/history_run.h"

#include <git2.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <unordered_set>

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
  uint32_t group = 0;               // grouped by extension or folder: the path's group number
  std::string path;
};

// The measured files that differ between one tree and the next, found by
// comparing tree ids from the root down.
class TreeChanges {
 public:
  TreeChanges(git_repository* repo, const HistoryRequest& request, WalkExclusion* exclusion)
      : m_repo(repo),
        m_exclusion(exclusion),
        m_chooser(request.targets),
        m_groupBy(request.groupBy),
        m_byPath(m_groupBy.kind == SummaryKind::kExtension ||
                 m_groupBy.kind == SummaryKind::kFolder) {}

  // The files that differ between tree `from` (null: the empty tree) and
  // tree `to`, in *changes; the names of the groups met for the first time
  // added to *newGroups in the order of their numbers. False when a tree
  // cannot be read (message()).
  // REQUIRES: `from` is the tree of the previous call's `to`, or null.
  bool Between(const git_oid* from, const git_oid* to, std::vector<FileChange>* changes,
               std::vector<std::string>* newGroups) {
    std::string prefix;
    m_changes = changes;
    m_newGroups = newGroups;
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
    const uint32_t group = m_byPath ? GroupOf(path) : 0;
    m_changes->push_back({sign, *git_tree_entry_id(entry), *asked, group, path});
  }

  // The number of the group of the file at `path`, grouped by extension or
  // folder: its name is worked out the first time the path is met, and a
  // name met for the first time gets the next number.
  uint32_t GroupOf(const std::string& path) {
    if (const auto known = m_groupOfPath.find(path); known != m_groupOfPath.end())
      return known->second;
    std::string name = SummaryGroupOf(m_groupBy, path, std::nullopt);
    const auto [at, added] =
        m_groupNumbers.try_emplace(name, static_cast<uint32_t>(m_groupNumbers.size()));
    if (added) m_newGroups->push_back(std::move(name));
    m_groupOfPath.emplace(path, at->second);
    return at->second;
  }

  git_repository* m_repo;
  WalkExclusion* m_exclusion;
  SyntaxChooser m_chooser;
  SummaryChoice m_groupBy;
  bool m_byPath;  // grouped by extension or folder: the group follows from the path
  std::unordered_map<std::string, uint32_t> m_groupOfPath;   // every path met, its group
  std::unordered_map<std::string, uint32_t> m_groupNumbers;  // every group, its number
  std::vector<FileChange>* m_changes = nullptr;
  std::vector<std::string>* m_newGroups = nullptr;
  std::unordered_map<BlobId, Open, BlobIdHash> m_open;  // by tree id
  std::vector<TreePtr> m_strays;                        // old trees read for one comparison
  std::string m_message;
};

// Counts one blob as the file at `path` asked for `asked`. False with
// *message when the blob cannot be read.
bool CountBlob(git_repository* repo, const SyntaxChooser& chooser, CStepCounter& counter,
               const git_oid& id, Syntax asked, const std::string& path, BlobCount* made,
               std::string* message) {
  git_blob* blob = nullptr;
  if (git_blob_lookup(&blob, repo, &id) != 0) {
    *message = "the repository is damaged: blob " + Hex(&id) + " (" + path +
               ") cannot be read: " + GitErrorText("unreadable object");
    return false;
  }
  const char* data = static_cast<const char*>(git_blob_rawcontent(blob));
  const size_t size = static_cast<size_t>(git_blob_rawsize(blob));
  *made = BlobCount();
  std::optional<Syntax> syntax = asked;
  if (asked == Syntax::kByFirstLine) syntax = chooser.ForFirstLine(std::string_view(data, size));
  made->measured = syntax.has_value();
  if (syntax) {
    made->syntax = *syntax;
    made->counts = counter.CountBytes(*syntax, data, size);
  }
  git_blob_free(blob);
  return true;
}

// The blobs of one point that are counted ahead: those its changes add that
// are new to the run. Each task's slot is written by the thread that took
// it; the counts are read once `finished` reaches the number of tasks.
struct CountBatch {
  enum class State : uint8_t { kCounted, kUnreadable, kLeft };
  struct Task {
    git_oid blob;
    Syntax asked;
    std::string path;  // for the message when it cannot be read
  };
  std::vector<Task> tasks;
  std::vector<BlobCount> counts;    // by task, when kCounted
  std::vector<State> states;        // by task; kLeft: counted by the totals' thread
  std::vector<std::string> why;     // by task, when kUnreadable
  size_t taken = 0, finished = 0;   // under the pool's mutex
};

// The counts of the blobs the points bring, each blob counted once.
//
// A blob is counted when the totals first need it, on the totals' thread.
// With N threads, a point that adds many blobs (the first point's whole
// tree, or the points of --tags, --every and --by-month, far apart) is
// shared: the blobs it adds that are new to the run are put in a batch as
// the tree walk finds them (CountBatch), N - 1 counting threads are woken
// to take them a few at a time, oldest batch first, and the totals' thread
// counts what is left of the batch when it reaches the point. A point that
// adds a few blobs is counted by the totals' thread alone: waking a thread
// and handing it the work costs more than counting a few blobs, and the
// threads would meet on libgit2's own locks for reading the pack. Each
// thread has a repository handle of its own (a libgit2 repository is not
// shared between threads).
//
// A blob's count depends on its bytes and the settings only, and a blob
// that cannot be read is told when the totals reach it, so the points are
// the same whatever the number of threads. The batches open are those of
// the points the walk is ahead by (PointQueue), so memory does not grow
// with the history.
//
// The blob counts are written by the totals' thread only, under the mutex;
// the walk reads them under the mutex, the totals' thread without it.
class BlobCountPool {
 public:
  BlobCountPool(git_repository* repo, const HistoryRequest& request, BlobCounts* counts)
      : m_repo(repo),
        m_repoDir(request.repoDir),
        m_targets(request.targets),
        m_chooser(request.targets),
        m_counts(counts) {}
  ~BlobCountPool() { Stop(); }
  BlobCountPool(const BlobCountPool&) = delete;
  BlobCountPool& operator=(const BlobCountPool&) = delete;

  // Counts on `threads` threads: the totals' own and up to `threads` - 1
  // more, as many as repository handles can be opened for.
  void Start(int threads) {
    m_chunkShare = static_cast<size_t>(std::max(1, threads)) * 2;
    for (int i = 1; i < threads; ++i) {
      std::string why;
      GitRepositoryPtr repo = OpenRepository(m_repoDir, &why);
      if (!repo) break;  // the blobs are counted by the threads there are
      git_repository* raw = repo.get();
      m_repos.push_back(std::move(repo));
      m_threads.emplace_back([this, raw] { Work(raw); });
    }
  }

  // Ends the counting threads; the tasks not taken yet are dropped. The
  // totals' thread takes nothing after it.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
      m_open.clear();
    }
    m_work.notify_all();
    for (std::thread& thread : m_threads) thread.join();
    m_threads.clear();
    m_repos.clear();
  }

  // The tree walk's thread: the blobs `changes` add that are new to the run,
  // in a batch for the counting threads when they are many; else null.
  std::shared_ptr<CountBatch> Ask(const std::vector<FileChange>& changes) {
    if (m_threads.empty()) return nullptr;
    size_t added = 0;
    for (const FileChange& change : changes) added += change.sign > 0 ? 1 : 0;
    if (added < kShareFrom) return nullptr;
    auto batch = std::make_shared<CountBatch>();
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (const FileChange& change : changes) {
        if (change.sign < 0) continue;  // counted when it was added
        const Key key{IdOf(change.blob), change.asked};
        if (m_counts->Find(key.blob, key.asked) != nullptr || !m_asked.insert(key).second)
          continue;
        batch->tasks.push_back({change.blob, change.asked, change.path});
      }
      if (batch->tasks.empty()) return nullptr;
      const size_t n = batch->tasks.size();
      batch->counts.resize(n);
      batch->states.resize(n, CountBatch::State::kLeft);
      batch->why.resize(n);
      m_open.push_back(batch);
    }
    m_work.notify_all();
    return batch;
  }

  // The totals' thread: counts what no thread took of `batch` (null:
  // nothing), waits for the rest, and keeps its counts.
  void Take(const std::shared_ptr<CountBatch>& batch) {
    if (!batch) return;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (batch->taken < batch->tasks.size())
      CountNext(*batch, lock, m_repo, m_chooser, m_counter);
    m_done.wait(lock, [&] { return batch->finished == batch->tasks.size(); });
    for (size_t i = 0; i < batch->tasks.size(); ++i) {
      const CountBatch::Task& task = batch->tasks[i];
      const Key key{IdOf(task.blob), task.asked};
      if (batch->states[i] == CountBatch::State::kCounted)
        m_counts->Put(key.blob, key.asked, batch->counts[i]);
      else if (batch->states[i] == CountBatch::State::kUnreadable)
        m_unreadable.emplace(key, std::move(batch->why[i]));
      m_asked.erase(key);
    }
  }

  // The totals' thread: the count of the blob of `change`, counted here
  // when no batch counted it. False with *message when it cannot be read.
  // REQUIRES: the batches of the points up to this one were taken.
  bool Get(const FileChange& change, BlobCount* count, std::string* message) {
    const BlobId id = IdOf(change.blob);
    if (const BlobCount* kept = m_counts->Find(id, change.asked); kept != nullptr) {
      *count = *kept;
      return true;
    }
    if (!m_unreadable.empty()) {
      if (const auto failed = m_unreadable.find(Key{id, change.asked});
          failed != m_unreadable.end()) {
        *message = failed->second;
        return false;
      }
    }
    if (!CountBlob(m_repo, m_chooser, m_counter, change.blob, change.asked, change.path, count,
                   message))
      return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_counts->Put(id, change.asked, *count);
    return true;
  }

 private:
  // The blobs a point adds from which it is shared with the counting
  // threads.
  static constexpr size_t kShareFrom = 16;

  struct Key {
    BlobId blob;
    Syntax asked;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return BlobIdHash()(k.blob) ^ static_cast<size_t>(k.asked);
    }
  };

  // Takes the next few tasks of `batch`, a share small enough that a large
  // batch (the first point's whole tree) is counted by every thread; returns
  // how many, from batch.taken before the call. Under m_mutex.
  size_t TakeTasks(CountBatch& batch) {
    const size_t left = batch.tasks.size() - batch.taken;
    const size_t n = std::min({left, std::max<size_t>(1, left / m_chunkShare), size_t{64}});
    batch.taken += n;
    if (batch.taken == batch.tasks.size()) {
      const auto at = std::find_if(m_open.begin(), m_open.end(),
                                   [&](const auto& open) { return open.get() == &batch; });
      if (at != m_open.end()) m_open.erase(at);
    }
    return n;
  }

  // Takes the next tasks of `batch`, counts them with `lock` (on m_mutex)
  // let go, and marks them finished.
  void CountNext(CountBatch& batch, std::unique_lock<std::mutex>& lock, git_repository* repo,
                 const SyntaxChooser& chooser, CStepCounter& counter) {
    const size_t first = batch.taken;
    const size_t n = TakeTasks(batch);
    lock.unlock();
    CountTasks(repo, chooser, counter, batch, first, n);
    lock.lock();
    batch.finished += n;
  }

  // Counts the tasks [first, first + n) of `batch` into their slots.
  static void CountTasks(git_repository* repo, const SyntaxChooser& chooser,
                         CStepCounter& counter, CountBatch& batch, size_t first, size_t n) {
    for (size_t i = first; i < first + n; ++i) {
      const CountBatch::Task& task = batch.tasks[i];
      try {
        batch.states[i] = CountBlob(repo, chooser, counter, task.blob, task.asked, task.path,
                                    &batch.counts[i], &batch.why[i])
                              ? CountBatch::State::kCounted
                              : CountBatch::State::kUnreadable;
      } catch (const std::bad_alloc&) {
        batch.states[i] = CountBatch::State::kLeft;  // Get counts it on the totals' thread
      }
    }
  }

  // A counting thread: takes tasks, oldest batch first, while there are.
  void Work(git_repository* repo) {
    const SyntaxChooser chooser(m_targets);
    CStepCounter counter;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_work.wait(lock, [&] { return m_stopping || !m_open.empty(); });
      if (m_stopping) return;
      const std::shared_ptr<CountBatch> batch = m_open.front();
      CountNext(*batch, lock, repo, chooser, counter);
      if (batch->finished == batch->tasks.size()) m_done.notify_one();
    }
  }

  git_repository* m_repo;  // the totals' thread's own
  std::string m_repoDir;
  TargetSelection m_targets;
  SyntaxChooser m_chooser;  // the totals' thread's own
  CStepCounter m_counter;   // the totals' thread's own
  BlobCounts* m_counts;
  size_t m_chunkShare = 2;
  std::mutex m_mutex;
  std::condition_variable m_work, m_done;
  std::deque<std::shared_ptr<CountBatch>> m_open;  // batches with tasks not taken yet
  std::unordered_set<Key, KeyHash> m_asked;        // in a batch not kept by the totals yet
  std::unordered_map<Key, std::string, KeyHash> m_unreadable;  // the totals' thread's: why
  bool m_stopping = false;
  std::vector<GitRepositoryPtr> m_repos;
  std::vector<std::thread> m_threads;
};

// The running totals of one tree, and of its groups, moved from tree to tree
// by the files that differ.
class RunningTotals {
 public:
  RunningTotals(const HistoryRequest& request, BlobCountPool* pool)
      : m_pool(pool), m_groupBy(request.groupBy.kind), m_cancel(request.cancel) {}

  // Grouped by extension or folder: the names of the groups numbered next,
  // in the order of their numbers.
  void AddGroups(std::vector<std::string>& names) {
    if (names.empty()) return;
    for (std::string& name : names) {
      const uint32_t number = static_cast<uint32_t>(m_names.size());
      m_names.push_back(std::move(name));
      const auto at = std::lower_bound(m_order.begin(), m_order.end(), number,
                                       [&](uint32_t a, uint32_t b) { return m_names[a] < m_names[b]; });
      m_order.insert(at, number);
    }
    m_byGroup.resize(m_names.size());
  }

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
  // The groups that hold a file: syntaxes by number, other groups by name.
  std::vector<GroupTotals> Groups() const {
    std::vector<GroupTotals> out;
    if (m_groupBy == SummaryKind::kSyntax) {
      for (size_t i = 0; i < m_byGroup.size(); ++i)
        if (m_byGroup[i].files != 0)
          out.push_back({SyntaxName(static_cast<Syntax>(i)), m_byGroup[i]});
    } else {
      for (const uint32_t number : m_order)
        if (m_byGroup[number].files != 0) out.push_back({m_names[number], m_byGroup[number]});
    }
    return out;
  }
  const std::string& message() const { return m_message; }

 private:
  bool Apply(const FileChange& change) {
    BlobCount count;
    if (!m_pool->Get(change, &count, &m_message)) return false;
    if (!count.measured) return true;
    m_totals.Add(count.counts, change.sign);
    if (m_groupBy == SummaryKind::kNone) return true;
    const size_t index =
        m_groupBy == SummaryKind::kSyntax ? static_cast<size_t>(count.syntax) : change.group;
    if (index >= m_byGroup.size()) m_byGroup.resize(index + 1);
    m_byGroup[index].Add(count.counts, change.sign);
    return true;
  }

  BlobCountPool* m_pool;
  SummaryKind m_groupBy;
  const std::atomic<bool>* m_cancel;
  bool m_cancelled = false;
  HistoryTotals m_totals;
  std::vector<HistoryTotals> m_byGroup;  // by syntax number, or by group number
  std::vector<std::string> m_names;      // by group number (extension, folder)
  std::vector<uint32_t> m_order;         // the group numbers by their names' bytes
  std::string m_message;
};

// What the tree walk hands the counting, point by point.
struct PointWork {
  LineCommit commit;
  std::string subject;
  std::vector<FileChange> changes;
  std::vector<std::string> newGroups;  // the names of the groups first met here, by number
  std::shared_ptr<CountBatch> batch;   // the blobs counted ahead for it, or null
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

// The tree walk: each point's subject and changed files, in order, the
// blobs they add asked of `pool` before the point is queued.
void WalkPointsOrThrow(git_repository* repo, const HistoryRequest& request,
                       WalkExclusion* exclusion, const std::vector<LineCommit>& points,
                       BlobCountPool& pool, PointQueue& queue) {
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
      if (changes.Between(any ? &previous : nullptr, &tree, &work.changes, &work.newGroups)) {
        previous = tree;
        any = true;
        work.batch = pool.Ask(work.changes);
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
                const std::vector<LineCommit>& points, BlobCountPool& pool, PointQueue& queue) {
  try {
    WalkPointsOrThrow(repo, request, exclusion, points, pool, queue);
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
  BlobCounts ownCounts;
  BlobCountPool pool(repo.get(), request, request.counts != nullptr ? request.counts : &ownCounts);
  pool.Start(request.jobs > 0 ? request.jobs
                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  RunningTotals totals(request, &pool);
  PointQueue queue;
  std::thread walker(
      [&] { WalkPoints(walkRepo.get(), request, exclusion.get(), points, pool, queue); });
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
      pool.Take(work.batch);
      work.batch = nullptr;
      totals.AddGroups(work.newGroups);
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
      if (request.groupBy.kind != SummaryKind::kNone) point.groups = totals.Groups();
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
    pool.Stop();
    throw;
  }
  queue.Stop();
  walker.join();
  pool.Stop();
  if (outcome.stop != HistoryStop::kNone) return outcome;
  outcome.stop = lineStop;
  outcome.message = lineMessage;
  return outcome;
}

}  // namespace quorvix
