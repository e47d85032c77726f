#include "core/diff/diff_run.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/diff/renames.h"

namespace quorvix {
namespace {

// Files waiting between the reader and the consumer for a worker, or
// counted and not delivered yet: bounds the bytes read ahead. Files that
// need no worker hold no bytes and are bounded apart, far higher: most files
// of a comparison are unchanged, and were they counted here, the workers
// would wait for a consumer held up by one large file.
constexpr size_t kWindow = 64;
constexpr size_t kWindowOfSettled = 8192;
// Jobs that need no worker, handed over together.
constexpr size_t kBatch = 64;
// Where a NUL byte marks a file as binary, as git looks for one.
constexpr size_t kBinaryProbe = 8000;
// A worker keeps the line tables of files up to this many lines for the
// next file; a larger file's tables are given back when it is done.
constexpr size_t kKeptLines = size_t{1} << 16;

// The files found renamed: the old file each new path comes from, and the
// old paths that went.
struct Renames {
  std::unordered_map<std::string, VersionFile> from;
  std::unordered_set<std::string> gone;
};

// Whether `path` takes part, and with which counter (Syntax::kByFirstLine:
// its bytes will tell).
bool Measured(const std::string& path, const SyntaxChooser& chooser, Syntax* syntax) {
  const std::optional<Syntax> chosen = chooser.ForFile(path);
  if (chosen) *syntax = *chosen;
  return chosen.has_value();
}

// git's renames between two revisions of one repository that leave nothing
// out, found on a thread of their own while the files are paired: only a
// file one revision alone holds has to wait for them. The thread reads
// through a repository handle of its own.
class RenamesApart {
 public:
  // The repository two versions are revisions of, when nothing is left out
  // of either; else "".
  static std::string RepositoryOf(const VersionSource& oldSide, const VersionSource& newSide) {
    if (!oldSide.LeavesOutNothing() || !newSide.LeavesOutNothing()) return {};
    return SharedRepositoryPath(oldSide, newSide);
  }
  RenamesApart(const std::string& repository, const VersionSource& oldSide,
               const VersionSource& newSide, const SyntaxChooser& chooser)
      : m_chooser(chooser),
        m_repository(repository),
        m_oldTree(oldSide.AsRevision()->treeId),
        m_newTree(newSide.AsRevision()->treeId) {
    m_thread = std::thread([this] { Find(); });
  }
  ~RenamesApart() { m_thread.join(); }

  // The renames, once found (an empty set when libgit2 failed; Error says why).
  const Renames& Wait() {
    std::unique_lock lock(m_mutex);
    m_found.wait(lock, [&] { return m_ready; });
    return m_renames;
  }
  std::string Error() {
    Wait();
    return m_error;
  }

 private:
  void Find() {
    std::vector<std::pair<VersionFile, std::string>> pairs;
    std::string error;
    const bool found = FindRevisionRenamesApart(m_repository, m_oldTree, m_newTree, &pairs, &error);
    Renames renames;
    // Pairs of files both revisions let take part: with nothing left out,
    // those a counter takes by name.
    const auto takesPart = [&](const std::string& path) {
      Syntax syntax = Syntax::kByFirstLine;
      return Measured(path, m_chooser, &syntax) && syntax != Syntax::kByFirstLine;
    };
    for (auto& [from, to] : pairs) {
      if (!takesPart(from.path) || !takesPart(to)) continue;
      renames.gone.insert(from.path);
      renames.from.emplace(to, std::move(from));
    }
    std::lock_guard lock(m_mutex);
    if (!found) m_error = error;
    m_renames = std::move(renames);
    m_ready = true;
    m_found.notify_all();
  }

  const SyntaxChooser& m_chooser;
  const std::string m_repository, m_oldTree, m_newTree;
  std::mutex m_mutex;
  std::condition_variable m_found;
  bool m_ready = false;
  Renames m_renames;
  std::string m_error;
  std::thread m_thread;
};

struct Job {
  std::string path;
  std::string oldPath;  // a renamed file's old path
  Syntax syntax = Syntax::kCFamily;
  Syntax oldSyntax = Syntax::kCFamily;  // differs from syntax only for a renamed file
  bool hasOld = false, hasNew = false;
  bool knownEqual = false;  // the versions say the bytes are equal
  bool sameKeys = false;    // the versions' keys name contents: equal keys, equal bytes
  // A file one version alone holds, while the renames are still being
  // found: the old version, and where they will be.
  VersionSource* oldVersion = nullptr;
  RenamesApart* renamesApart = nullptr;
  bool uncounted = false;   // known equal and not to be counted: nothing is read
  // What a worker reads: the sides and their files (read when set).
  VersionSource* oldSide = nullptr;
  VersionSource* newSide = nullptr;
  VersionFile oldFile, newFile;
  bool dropped = false;  // a name only its first line could place, and that line places none
  FileBytes oldData, newData;
  std::string_view oldBytes, newBytes;  // views of the data
  std::string problem;  // not empty: reported instead of a row
  bool done = false;
  bool forWorker = false;  // not settled where it was made
  DiffRow row;
};

bool LooksBinary(std::string_view bytes) {
  return std::memchr(bytes.data(), 0, std::min(bytes.size(), kBinaryProbe)) != nullptr;
}

// Whether the line diff found any line added, changed, deleted or moved to
// another class.
bool AnyLineChanged(const DiffCounts& counts) {
  if (counts.reclassified != 0) return true;
  for (const ClassDelta& delta : counts.classes)
    if (delta.added != 0 || delta.changed != 0 || delta.deleted != 0) return true;
  return false;
}

// A file only one version holds may be one file renamed: an old path that
// went takes no row (the new path's row is its), a new path is paired with
// the file it comes from.
void ApplyRenames(Job& job, const Renames& renames, const SyntaxChooser& chooser) {
  if (job.hasOld == job.hasNew || !job.problem.empty()) return;
  if (job.hasOld) {
    job.dropped = renames.gone.count(job.path) != 0;
    return;
  }
  const auto renamed = renames.from.find(job.path);
  if (renamed == renames.from.end()) return;
  const VersionFile& oldOne = renamed->second;
  job.oldPath = oldOne.path;
  job.hasOld = true;
  Measured(oldOne.path, chooser, &job.oldSyntax);
  job.knownEqual = job.sameKeys && oldOne.key == job.newFile.key;
  job.oldSide = job.oldVersion;
  job.oldFile = oldOne;
}

// Reads the bytes of one job and settles a syntax only the first line can
// tell. Runs on a worker thread: the versions read from several at once.
void Load(Job& job, const SyntaxChooser& chooser) {
  if (job.renamesApart != nullptr) ApplyRenames(job, job.renamesApart->Wait(), chooser);
  if (!job.problem.empty() || job.uncounted || job.dropped) return;
  std::string error;
  if (job.oldSide != nullptr && !job.oldSide->ReadBytes(job.oldFile, &job.oldData, &error)) {
    job.problem = "cannot read the old version: " + error;
    return;
  }
  if (job.newSide != nullptr && !job.newSide->ReadBytes(job.newFile, &job.newData, &error)) {
    job.problem = "cannot read the new version: " + error;
    return;
  }
  job.oldBytes = job.oldData.view;
  job.newBytes = job.newData.view;
  if (job.syntax == Syntax::kByFirstLine) {
    const std::optional<Syntax> named =
        chooser.ForFirstLine(job.hasNew && !job.knownEqual ? job.newBytes : job.oldBytes);
    if (named)
      job.syntax = job.oldSyntax = *named;
    else
      job.dropped = true;
  }
}

// The row of a job, its counts left to Compute; an uncounted job's row is
// whole.
void StartRow(Job& job) {
  DiffRow& row = job.row;
  row.path = job.path;
  row.oldPath = job.oldPath;
  row.syntax = job.hasNew ? job.syntax : job.oldSyntax;
  row.hasOld = job.hasOld;
  row.hasNew = job.hasNew;
  if (job.uncounted) {
    row.status = DiffStatus::kUnchanged;
    row.counted = false;
  }
}

// Whether a job needs no worker: a problem to report, or an unchanged file
// left uncounted. Its row (if any) is settled where it is made.
bool SettledAtOnce(Job& job) {
  if (!job.problem.empty()) return true;
  if (!job.uncounted) return false;
  StartRow(job);
  return true;
}

// Counts one job. Runs on a worker thread.
void Compute(Job& job, const LineDiffOptions& options, ClassifiedText& oldText,
             ClassifiedText& newText) {
  if (!job.problem.empty() || job.dropped) return;
  StartRow(job);
  DiffRow& row = job.row;
  if (job.uncounted) return;
  const bool renamed = !job.oldPath.empty();
  CStepCounter counter;
  // The old side of a pair that differs is counted by its classification
  // below, once.
  const bool differs = job.hasOld && job.hasNew &&
                       !(job.syntax == job.oldSyntax &&
                         (job.knownEqual || job.oldBytes == job.newBytes)) &&
                       !LooksBinary(job.oldBytes) && !LooksBinary(job.newBytes);
  if (job.hasOld && !differs)
    row.oldCounts = counter.CountBytes(job.oldSyntax, job.oldBytes.data(), job.oldBytes.size());
  if (!job.hasOld) {
    row.newCounts = counter.CountBytes(job.syntax, job.newBytes.data(), job.newBytes.size());
    row.status = DiffStatus::kAdded;
    row.counts = CountWholeFile(row.newCounts, WholeFile::kAdded);
    return;
  }
  if (!job.hasNew) {
    row.status = DiffStatus::kDeleted;
    row.counts = CountWholeFile(row.oldCounts, WholeFile::kDeleted);
    return;
  }
  if (job.syntax == job.oldSyntax && (job.knownEqual || job.oldBytes == job.newBytes)) {
    row.newCounts = row.oldCounts;
    row.status = renamed ? DiffStatus::kRenamed : DiffStatus::kUnchanged;
    row.counts = CountWholeFile(row.oldCounts, WholeFile::kUnchanged);
    return;
  }
  if (LooksBinary(job.oldBytes) || LooksBinary(job.newBytes)) {
    job.problem = "binary file, not compared";
    return;
  }
  ClassifyText(job.oldSyntax, job.oldBytes, &oldText);
  ClassifyText(job.syntax, job.newBytes, &newText);
  oldText.blob = job.oldData.blob.get();
  newText.blob = job.newData.blob.get();
  row.oldCounts = oldText.counts;
  row.newCounts = newText.counts;
  std::string error;
  if (!DiffClassified(oldText, newText, options, &row.counts, &error)) {
    job.problem = "line diff failed: " + error;
    return;
  }
  // Bytes that differ where no line sees it (after an end-of-file 0x1A, or
  // only in blanks with ignoreSpace) leave every line unchanged: so is the file.
  row.status = renamed                      ? DiffStatus::kRenamed
               : AnyLineChanged(row.counts) ? DiffStatus::kChanged
                                            : DiffStatus::kUnchanged;
}

class Pipeline {
 public:
  Pipeline(const DiffRunOptions& options, const SyntaxChooser& chooser)
      : m_options(options), m_chooser(chooser) {
    const int threads = std::max(1, options.jobs);
    for (int i = 0; i < threads; ++i) m_workers.emplace_back([this] { Work(); });
  }
  ~Pipeline() {
    {
      std::lock_guard lock(m_mutex);
      m_stopped = true;
    }
    m_jobReady.notify_all();
    m_roomFree.notify_all();
    for (std::thread& worker : m_workers) worker.join();
  }

  // Producer. Returns false once the consumer stopped. A job that needs no
  // worker (SettledAtOnce) waits with the producer and goes in done with
  // the next job that does, or with a batch of its kind: most files of a
  // comparison are unchanged, and one hand-over each would cost more than
  // settling them.
  bool Add(std::unique_ptr<Job> job) {
    job->done = SettledAtOnce(*job);
    const bool settled = job->done;
    m_batch.push_back(std::move(job));
    return (settled && m_batch.size() < kBatch) || Flush();
  }
  void Close() {
    Flush();
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_done.notify_all();
  }
  void Stop() {
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_roomFree.notify_all();
    m_jobReady.notify_all();
  }

  // Consumer: the next job in order, counted. Takes every counted job at
  // the front at once.
  std::unique_ptr<Job> Next() {
    if (m_ready.empty()) {
      std::unique_lock lock(m_mutex);
      m_done.wait(lock, [&] {
        return (!m_jobs.empty() && m_jobs.front()->done) || (m_closed && m_jobs.empty());
      });
      size_t taken = 0;
      for (; !m_jobs.empty() && m_jobs.front()->done; ++taken) {
        m_forWorkers -= m_jobs.front()->forWorker ? 1 : 0;
        m_ready.push_back(std::move(m_jobs.front()));
        m_jobs.pop_front();
      }
      // Jobs that came in done were no worker's: m_next may stand before them.
      m_next = m_next > taken ? m_next - taken : 0;
      if (taken > 0) m_roomFree.notify_one();
      if (m_ready.empty()) return nullptr;
    }
    std::unique_ptr<Job> job = std::move(m_ready.front());
    m_ready.pop_front();
    return job;
  }

 private:
  // Hands the producer's waiting jobs over. False once the consumer stopped.
  bool Flush() {
    if (m_batch.empty()) return true;
    std::unique_lock lock(m_mutex);
    m_roomFree.wait(lock, [&] {
      return m_stopped || (m_forWorkers < kWindow && m_jobs.size() < kWindowOfSettled);
    });
    if (m_stopped) return false;
    const bool wasEmpty = m_jobs.empty();
    bool forWorkers = false;
    for (std::unique_ptr<Job>& waiting : m_batch) {
      waiting->forWorker = !waiting->done;
      forWorkers = forWorkers || waiting->forWorker;
      m_forWorkers += waiting->forWorker ? 1 : 0;
      m_jobs.push_back(std::move(waiting));
    }
    m_batch.clear();
    if (forWorkers) m_jobReady.notify_one();  // a batch holds one such job at most, its last
    if (wasEmpty && m_jobs.front()->done) m_done.notify_all();  // the consumer may wait for it
    return true;
  }

  void Work() {
    ClassifiedText oldText, newText;  // reused from file to file
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_jobReady.wait(lock, [&] {
        // Jobs that came in done are not a worker's.
        while (m_next < m_jobs.size() && m_jobs[m_next]->done) ++m_next;
        return m_stopped || m_next < m_jobs.size();
      });
      if (m_stopped) return;
      Job* job = m_jobs[m_next++].get();
      lock.unlock();
      Load(*job, m_chooser);
      Compute(*job, m_options.line, oldText, newText);
      job->oldData = FileBytes();
      job->newData = FileBytes();
      job->oldBytes = job->newBytes = std::string_view();
      oldText.blob = newText.blob = nullptr;
      for (ClassifiedText* text : {&oldText, &newText})
        if (text->offsets.capacity() > kKeptLines) *text = ClassifiedText();
      lock.lock();
      job->done = true;
      m_done.notify_all();
    }
  }

  const DiffRunOptions& m_options;
  const SyntaxChooser& m_chooser;
  std::mutex m_mutex;
  std::condition_variable m_jobReady, m_done, m_roomFree;
  std::deque<std::unique_ptr<Job>> m_jobs;  // front: the next to deliver
  std::vector<std::unique_ptr<Job>> m_batch;  // the producer's, not handed over yet
  std::deque<std::unique_ptr<Job>> m_ready;   // the consumer's, handed over and counted
  size_t m_next = 0;                        // the first job no worker took
  size_t m_forWorkers = 0;                  // jobs in m_jobs that went to a worker
  bool m_closed = false;
  bool m_stopped = false;
  std::vector<std::thread> m_workers;
};

bool Cancelled(const DiffRunOptions& options) {
  return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

// Next file of a side that takes part (or a problem to report).
bool Advance(VersionSource& side, const SyntaxChooser& chooser, const DiffRunOptions& options,
             VersionFile* file) {
  Syntax syntax;
  while (!Cancelled(options) && side.Next(file))
    if (!file->error.empty() || Measured(file->path, chooser, &syntax)) return true;
  return false;
}

// A first pass over both versions: the files only one holds, by name, and
// which of them are one file renamed. A name that only its first line can
// place (no extension) takes no part: its bytes would have to be read here.
// Leaves both versions rewound; false with a reason when one cannot be.
bool FindRenamed(VersionSource& oldSide, VersionSource& newSide, const DiffRunOptions& options,
                 const SyntaxChooser& chooser, Renames* renames, std::string* error) {
  // Two revisions of one repository: git's pairs, of files both versions
  // let take part; nothing to list.
  std::vector<std::pair<VersionFile, std::string>> gitPairs;
  if (FindRevisionRenames(oldSide, newSide, &gitPairs)) {
    const auto takesPart = [&](VersionSource& side, const std::string& path) {
      Syntax syntax = Syntax::kByFirstLine;
      return Measured(path, chooser, &syntax) && syntax != Syntax::kByFirstLine &&
             side.Keeps(path);
    };
    for (auto& [from, to] : gitPairs) {
      if (!takesPart(oldSide, from.path) || !takesPart(newSide, to)) continue;
      renames->gone.insert(from.path);
      renames->from.emplace(to, std::move(from));
    }
    return true;
  }
  const auto candidate = [&](const VersionFile& file) {
    Syntax syntax = Syntax::kByFirstLine;
    return file.error.empty() && Measured(file.path, chooser, &syntax) &&
           syntax != Syntax::kByFirstLine;
  };
  // Walks both versions in step and hands each file only one holds to
  // `take` (old side: true).
  const auto walk = [&](const auto& take) {
    VersionFile oldFile, newFile;
    bool haveOld = Advance(oldSide, chooser, options, &oldFile);
    bool haveNew = Advance(newSide, chooser, options, &newFile);
    while (haveOld || haveNew) {
      const int order = !haveOld ? 1 : !haveNew ? -1 : ComparePaths(oldFile.path, newFile.path);
      if (order < 0 && candidate(oldFile)) take(true, oldFile);
      if (order > 0 && candidate(newFile)) take(false, newFile);
      if (order <= 0) haveOld = Advance(oldSide, chooser, options, &oldFile);
      if (order >= 0) haveNew = Advance(newSide, chooser, options, &newFile);
    }
  };
  const auto rewind = [&] {
    std::string why;
    if (!oldSide.Rewind(&why)) {
      *error = "old version: " + why;
      return false;
    }
    if (!newSide.Rewind(&why)) {
      *error = "new version: " + why;
      return false;
    }
    return true;
  };
  // Held as they come while they are few; past a budget only counted, and
  // listed once more only when both versions hold files of their own (a
  // tree only added to or only cut down holds nothing).
  constexpr size_t kHeldBytes = size_t{1} << 20;
  std::vector<VersionFile> deleted, added;
  size_t held = 0, oldOnly = 0, newOnly = 0;
  walk([&](bool old, const VersionFile& file) {
    ++(old ? oldOnly : newOnly);
    if (held > kHeldBytes) return;
    held += file.path.size() + file.key.size() + sizeof file;
    (old ? deleted : added).push_back(file);
  });
  if (!rewind()) return false;
  if (oldOnly == 0 || newOnly == 0 || Cancelled(options)) return true;
  if (held > kHeldBytes) {
    deleted.clear();
    added.clear();
    walk([&](bool old, const VersionFile& file) { (old ? deleted : added).push_back(file); });
  }
  if (!Cancelled(options)) {
    for (const RenamePair& pair : FindRenames(oldSide, newSide, deleted, added, options.cancel)) {
      renames->gone.insert(deleted[pair.from].path);
      renames->from.emplace(added[pair.to].path, std::move(deleted[pair.from]));
    }
  }
  return rewind();
}

// Pairs the files of the two versions and hands the reading's results to
// the pipeline, in path order.
void Produce(VersionSource& oldSide, VersionSource& newSide, const DiffRunOptions& options,
             const SyntaxChooser& chooser, const Renames* renames, RenamesApart* renamesApart,
             Pipeline& pipeline) {
  const bool sameKeys = oldSide.KeysNameContents() && newSide.KeysNameContents();
  VersionFile oldFile, newFile;
  bool haveOld = Advance(oldSide, chooser, options, &oldFile);
  bool haveNew = Advance(newSide, chooser, options, &newFile);
  while (haveOld || haveNew) {
    auto job = std::make_unique<Job>();
    int order = !haveOld ? 1 : !haveNew ? -1 : ComparePaths(oldFile.path, newFile.path);
    // A problem on one side goes out on its own, in its place.
    if (order <= 0 && !oldFile.error.empty() && haveOld)
      order = -1;
    else if (order >= 0 && !newFile.error.empty() && haveNew)
      order = 1;
    const bool useOld = order <= 0, useNew = order >= 0;
    VersionFile& named = useOld ? oldFile : newFile;
    job->path = named.path;
    if (!named.error.empty()) {
      job->problem = (useOld ? "old version: " : "new version: ") + named.error;
    } else {
      Measured(job->path, chooser, &job->syntax);
      job->oldSyntax = job->syntax;
      job->hasOld = useOld;
      job->hasNew = useNew;
      job->sameKeys = sameKeys;
      job->knownEqual = useOld && useNew && sameKeys && oldFile.key == newFile.key;
      job->uncounted = job->knownEqual && !options.countEqual &&
                       job->syntax != Syntax::kByFirstLine;
      if (!job->uncounted && useOld) {
        job->oldSide = &oldSide;
        job->oldFile = oldFile;
      }
      if (!job->uncounted && useNew && !job->knownEqual) {
        job->newSide = &newSide;
        job->newFile = newFile;
      }
      if (useOld != useNew) {
        job->oldVersion = &oldSide;
        if (renames != nullptr)
          ApplyRenames(*job, *renames, chooser);
        else
          job->renamesApart = renamesApart;  // a worker waits for them
      }
    }
    if (job->dropped) job.reset();  // its row is the new path's
    if (job && !pipeline.Add(std::move(job))) break;
    if (useOld) haveOld = Advance(oldSide, chooser, options, &oldFile);
    if (useNew) haveNew = Advance(newSide, chooser, options, &newFile);
  }
  pipeline.Close();
}

}  // namespace

bool RunDiff(VersionSource& oldSide, VersionSource& newSide, const DiffRunOptions& options,
             const std::function<bool(const DiffRow&)>& onRow,
             const std::function<void(const DiffProblem&)>& onProblem) {
  bool complete = true;
  const SyntaxChooser chooser(options.targets);
  Renames renames;
  std::unique_ptr<RenamesApart> renamesApart;  // outlives the pipeline's workers
  const std::string repository =
      options.renames ? RenamesApart::RepositoryOf(oldSide, newSide) : std::string();
  if (!repository.empty()) {
    renamesApart = std::make_unique<RenamesApart>(repository, oldSide, newSide, chooser);
  } else if (options.renames) {
    std::string error;
    if (!FindRenamed(oldSide, newSide, options, chooser, &renames, &error)) {
      onProblem(DiffProblem{"", error});
      return false;
    }
  }
  Pipeline pipeline(options, chooser);
  std::thread producer([&] {
    Produce(oldSide, newSide, options, chooser, renamesApart ? nullptr : &renames,
            renamesApart.get(), pipeline);
  });
  while (std::unique_ptr<Job> job = pipeline.Next()) {
    if (job->dropped) continue;
    if (!job->problem.empty()) {
      complete = false;
      onProblem(DiffProblem{job->path, job->problem});
    } else if ((options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed)) ||
               !onRow(job->row)) {
      pipeline.Stop();
      break;
    }
  }
  producer.join();
  if (renamesApart && !renamesApart->Error().empty()) {
    // Files renamed, if any, show as deleted and added.
    onProblem(DiffProblem{"", "renamed files not found: " + renamesApart->Error()});
    complete = false;
  }
  return complete;
}

const char* DiffStatusName(DiffStatus status) {
  switch (status) {
    case DiffStatus::kAdded:
      return "added";
    case DiffStatus::kDeleted:
      return "deleted";
    case DiffStatus::kChanged:
      return "changed";
    case DiffStatus::kUnchanged:
      return "unchanged";
    case DiffStatus::kRenamed:
      return "renamed";
  }
  return "";
}

}  // namespace quorvix
