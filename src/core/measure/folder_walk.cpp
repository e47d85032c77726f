#include "core/measure/folder_walk.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "core/measure/absolute_path.h"
#include "core/measure/long_path.h"

namespace quorvix {
namespace {

// A folder open for listing, read with getdents64 straight into one buffer
// that serves every folder of a walk in turn. The C library's listing costs
// three more system calls per folder (a status call and two descriptor-flag
// calls), which on a tree of thousands of folders is a measurable share of
// the walk.
class FolderListing {
 public:
  FolderListing() : m_buffer(std::make_unique<char[]>(kBufferSize)) {}
  ~FolderListing() { Close(); }
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;

  // Opens `path` for listing, however long it is. False, with errno set,
  // when it cannot be listed.
  bool Open(const std::string& path) {
    Close();
    m_fd = OpenAnyLength(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    m_pos = m_end = 0;
    return m_fd >= 0;
  }
  void Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
  }
  int fd() const { return m_fd; }

  // The next entry, or null at the end (errno 0) or on an error (errno set).
  const struct dirent64* Next() {
    if (m_pos >= m_end) {
      const ssize_t read = getdents64(m_fd, m_buffer.get(), kBufferSize);
      if (read <= 0) {
        if (read == 0) errno = 0;
        return nullptr;
      }
      m_pos = 0;
      m_end = static_cast<size_t>(read);
    }
    const auto* entry = reinterpret_cast<const struct dirent64*>(m_buffer.get() + m_pos);
    m_pos += entry->d_reclen;
    return entry;
  }

 private:
  static constexpr size_t kBufferSize = 32768;
  std::unique_ptr<char[]> m_buffer;  // new[] aligns it for the entries
  int m_fd = -1;
  size_t m_pos = 0, m_end = 0;
};

// Whether an entry of the folder open at `dirFd` is a folder (a link to one
// counts). Looked up relative to the folder, so the path's length is no limit.
bool IsFolderEntry(int dirFd, const struct dirent64* entry) {
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// One folder's listing, made on any thread and read in walk order.
struct Listing {
  std::string path;
  int openError = 0;   // not 0: the folder could not be opened (errno)
  bool known = false;  // the identity below was read
  dev_t device = 0;
  ino_t inode = 0;
  // The entries in listing order: each a byte that is 1 for a folder, the
  // name, a NUL. "." and ".." are left out.
  std::string entries;
  int listError = 0;    // not 0: the listing broke off after these entries
  bool waited = false;  // listing it had to wait (for the disk, as a rule); known when checked
  bool slow = false;    // listing it took long by the clock, waited or not
};

// How often the calling thread has waited so far (its voluntary switches).
long WaitsSoFar() {
  struct rusage usage {};
  return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : 0;
}

void ListEntries(FolderListing& dir, Listing* listing) {
  if (!dir.Open(listing->path)) {
    listing->openError = errno != 0 ? errno : EIO;
    return;
  }
  struct stat st {};
  if (fstat(dir.fd(), &st) != 0) return;
  listing->known = true;
  listing->device = st.st_dev;
  listing->inode = st.st_ino;
  for (;;) {
    errno = 0;
    const struct dirent64* entry = dir.Next();
    if (entry == nullptr) {
      listing->listError = errno;
      break;
    }
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    listing->entries.push_back(IsFolderEntry(dir.fd(), entry) ? 1 : 0);
    listing->entries.append(name).push_back('\0');
  }
  dir.Close();
}

// A listing that takes this long may have waited for the disk; a folder in
// memory lists in a fraction of it.
constexpr auto kSlowListing = std::chrono::microseconds(100);

// Lists `listing`, timing it by the clock (no system call) and, when `check`
// is set, checking for waits by the thread's switch count (two system calls,
// which on a tree of thousands of folders in memory are a share of the walk).
void ListFolder(FolderListing& dir, Listing* listing, bool check) {
  const long waits = check ? WaitsSoFar() : 0;
  const auto start = std::chrono::steady_clock::now();
  ListEntries(dir, listing);
  listing->slow = std::chrono::steady_clock::now() - start >= kSlowListing;
  // A wait that was short is not the disk's: a lock another listing thread
  // held (the allocator's, say) would otherwise keep the walk listing ahead.
  if (check) listing->waited = WaitsSoFar() != waits && listing->slow;
}

// Folders listed ahead of the walk, on threads of their own, so that on a
// disk that must still fetch them several folders are read at once. The
// walk hands in the folders it will enter next, in order, and takes each
// listing in turn; a folder no thread has begun yet the walk lists itself.
class ListingAhead {
 public:
  // A listing the walk may take: queued, being listed, or done.
  struct Job {
    enum class State : uint8_t { kQueued, kListing, kDone };
    Listing listing;
    std::atomic<State> state = State::kQueued;
  };

  explicit ListingAhead(int threads) : m_threadCount(threads) {}
  ~ListingAhead() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
      m_queued.clear();
    }
    m_ready.notify_all();
    for (std::thread& thread : m_threads) thread.join();
  }
  ListingAhead(const ListingAhead&) = delete;
  ListingAhead& operator=(const ListingAhead&) = delete;

  // Queues `job` for a listing thread; the threads start with the first.
  void Queue(std::shared_ptr<Job> job) {
    if (m_threads.empty())
      for (int i = 0; i < m_threadCount; ++i) m_threads.emplace_back([this] { Run(); });
    {
      std::lock_guard lock(m_mutex);
      m_queued.push_back(std::move(job));
    }
    m_ready.notify_one();
  }

  // The listing of `job`, queued or not: listed here (checked for waits when
  // `check` is set) if no thread has begun it, else waited for (and checked).
  void Take(Job* job, FolderListing& dir, bool check) {
    auto expected = Job::State::kQueued;
    if (job->state.compare_exchange_strong(expected, Job::State::kListing)) {
      ListFolder(dir, &job->listing, check);
      return;  // a listing thread that meets it in the queue passes it by
    }
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [job] { return job->state.load() == Job::State::kDone; });
  }

 private:
  void Run() {
    FolderListing dir;
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_ready.wait(lock, [this] { return m_stop || !m_queued.empty(); });
      if (m_stop) return;
      const std::shared_ptr<Job> job = std::move(m_queued.front());
      m_queued.pop_front();
      auto expected = Job::State::kQueued;
      if (!job->state.compare_exchange_strong(expected, Job::State::kListing)) continue;
      lock.unlock();
      ListFolder(dir, &job->listing, true);
      lock.lock();
      job->state.store(Job::State::kDone);
      m_done.notify_all();
    }
  }

  const int m_threadCount;
  std::vector<std::thread> m_threads;
  std::mutex m_mutex;
  std::condition_variable m_ready;  // a listing thread waits for a folder
  std::condition_variable m_done;   // the walk waits for a listing
  std::deque<std::shared_ptr<Job>> m_queued;
  bool m_stop = false;
};

// Folders listed ahead of the one the walk is in, and the threads that list
// them. Listing ahead starts when two listings close to each other had to
// wait (one alone may have waited for something else than the disk) and
// stops after many in a row that did not: on a warm cache the walk lists
// faster alone than it hands folders over. The walk checks its own listings
// for waits only at its start and for a few after one that took long by the
// clock (on a cold disk the next ones wait too; on a busy machine a listing
// in memory is now and then slow for want of a core).
constexpr size_t kFoldersAhead = 16;
constexpr int kListingThreads = 8;
constexpr int kCloseWaits = 16;
constexpr int kCalmToListAlone = 64;
constexpr int kChecksAfterSlow = 4;

}  // namespace

bool WalkFolder(const std::string& folder, const WalkFileCallback& onFile, const WalkHooks& hooks) {
  std::set<std::pair<dev_t, ino_t>> visited;
  const std::string root = MakeAbsolutePath(folder);
  // Where the part relative to the walked folder starts in a full path.
  const size_t relativeStart = root == "/" ? 1 : root.size() + 1;
  // The folders still to enter, in order; the first `queued` of them (but
  // the first of all, which the walk lists itself) have been handed to the
  // listing threads.
  std::deque<std::shared_ptr<ListingAhead::Job>> pending;
  size_t queued = 0;
  ListingAhead ahead(kListingThreads);
  bool listAhead = hooks.alwaysListAhead;
  int calm = kCloseWaits;    // listings in a row that did not wait
  int checks = kCloseWaits;  // the walk's own listings still to check for waits
  auto enter = [&pending](std::string path) {
    pending.push_back(std::make_shared<ListingAhead::Job>());
    pending.back()->listing.path = std::move(path);
  };
  enter(root);
  std::string fullPath, relative;
  FolderListing dir;
  while (!pending.empty()) {
    // The folders after this one are listed meanwhile, when there are some.
    if (listAhead) {
      const size_t aheadEnd = std::min(pending.size(), kFoldersAhead + 1);
      for (size_t i = std::max<size_t>(queued, 1); i < aheadEnd; ++i) ahead.Queue(pending[i]);
      queued = std::max(queued, aheadEnd);
    }
    if (queued > 0) --queued;
    const std::shared_ptr<ListingAhead::Job> job = std::move(pending.front());
    pending.pop_front();
    ahead.Take(job.get(), dir, checks > 0);
    if (checks > 0) --checks;
    if (job->listing.slow) checks = std::max(checks, kChecksAfterSlow);
    if (job->listing.waited) {
      if (calm < kCloseWaits) listAhead = true;
      calm = 0;
    } else if (++calm >= kCalmToListAlone && !hooks.alwaysListAhead) {
      listAhead = false;
    }
    const Listing& listing = job->listing;
    const std::string& current = listing.path;
    if (listing.openError != 0) {
      if (hooks.onError) hooks.onError(current, listing.openError);
      continue;
    }
    if (!listing.known || !visited.emplace(listing.device, listing.inode).second) continue;
    // Children of "/" are "/name", not "//name".
    const std::string prefix = current == "/" ? std::string() : current;
    for (size_t at = 0; at < listing.entries.size();) {
      const bool isFolder = listing.entries[at] == 1;
      const char* name = listing.entries.data() + at + 1;
      const size_t length = std::strlen(name);
      at += length + 2;
      fullPath.assign(prefix).append(1, '/').append(name, length);
      if (hooks.skip) {
        relative.assign(fullPath, relativeStart);
        if (hooks.skip(relative, isFolder)) continue;
      }
      if (isFolder) {
        enter(fullPath);
      } else if (!onFile(fullPath)) {
        return false;
      }
    }
    if (listing.listError != 0 && hooks.onError) hooks.onError(current, listing.listError);
  }
  return true;
}

}  // namespace quorvix
