#include "core/measure/ordered_measure.h"

#include <errno.h>
#include <sys/resource.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/measure/source_file.h"

namespace quorvix {
namespace {

constexpr size_t kBatch = 256;
constexpr auto kBatchDelay = std::chrono::milliseconds(20);
// A worker takes at most this many paths at once, and fewer when fewer wait:
// the other workers must not run dry while one holds a long run. A batch's
// worth: the consumer is woken about once per run, so shorter runs only
// cost wake-ups (with 64, four times the futex calls and five times the
// context switches on a tree of 32,000 files).
constexpr size_t kMaxRun = kBatch;
// A thread of the read-ahead stage takes at most this many files at once:
// a worker waiting for the first of them waits for no long run.
constexpr size_t kOpenRun = 4;
// After this many files in a row that the stage found in memory already, it
// steps aside: on a warm cache it would only add work. A worker that has to
// wait for the disk calls it back.
constexpr int kInMemoryToStepAside = 128;
// While the stage is aside, a worker asks every this many files it opens
// whether the first read must wait for the disk: the asking read is the
// file's first real read, but a read that may not wait can come back short
// or refused on a warm cache too, each costing a read more.
constexpr int kProbeEvery = 16;
// A worker calls the stage back when two of its asks within this many had
// to wait: one alone may be a page the system dropped, not a cold disk.
constexpr int kCloseWaitProbes = 4;

}  // namespace

OrderedMeasurer::OrderedMeasurer(int threads, size_t window, const SyntaxChooser* chooser,
                                 ReadAhead readAhead)
    : m_window(window),
      m_batch(std::min(kBatch, window)),
      m_threads(static_cast<size_t>(threads)),
      m_readAhead(readAhead),
      m_hasStage(readAhead.threads > 0),
      m_chooser(chooser) {
  m_pending.reserve(m_batch);
  // The stage keeps at most a quarter of the descriptors the process may
  // open, so that the workers and the rest of the program never run short.
  struct rlimit open {};
  if (getrlimit(RLIMIT_NOFILE, &open) == 0 && open.rlim_cur != RLIM_INFINITY)
    m_readAhead.files = std::min<size_t>(m_readAhead.files, open.rlim_cur / 4);
  m_readAhead.files = std::max<size_t>(m_readAhead.files, 1);
  m_readAhead.bytes = std::max<int64_t>(m_readAhead.bytes, 1);
  for (int i = 0; i < threads; ++i) m_workers.emplace_back([this] { Work(); });
  // One thread of the stage to begin with: on a warm cache it is all the
  // stage ever needs; the rest start when it meets a file still on disk.
  m_readers.reserve(static_cast<size_t>(std::max(m_readAhead.threads, 0)));
  {
    std::lock_guard lock(m_startMutex);
    if (m_hasStage) m_readers.emplace_back([this] { ReadAheadWork(); });
    m_allStarted = m_readAhead.threads <= 1;
  }
  // A stage that never steps aside has no warm cache to spare threads on.
  if (!m_readAhead.stepAside) StartWholeStage();
}

void OrderedMeasurer::StartWholeStage() {
  std::lock_guard lock(m_startMutex);
  if (m_startsClosed || m_allStarted.load()) return;
  // Reserved: the threads never move, and the destructor joins them only
  // after closing the starts under the same lock.
  while (m_readers.size() < static_cast<size_t>(m_readAhead.threads)) {
    try {
      m_readers.emplace_back([this] { ReadAheadWork(); });
    } catch (const std::system_error&) {
      break;  // no more threads for now: the stage works with those it has
    }
  }
  m_allStarted = true;
}

OrderedMeasurer::~OrderedMeasurer() {
  Cancel();
  for (std::thread& worker : m_workers) worker.join();
  {
    std::lock_guard lock(m_startMutex);
    m_startsClosed = true;
  }
  for (std::thread& reader : m_readers) reader.join();
}

bool OrderedMeasurer::Add(std::string path, Syntax syntax) {
  Slot slot;
  slot.path = std::move(path);
  slot.syntax = syntax;
  return Queue(std::move(slot));
}

bool OrderedMeasurer::AddProbe(std::string path) {
  Slot slot;
  slot.path = std::move(path);
  slot.probe = true;
  return Queue(std::move(slot));
}

bool OrderedMeasurer::AddNote(std::string path, int tag, CountOutcome outcome) {
  Slot slot;
  slot.path = std::move(path);
  slot.tag = tag;
  slot.outcome = outcome;
  return Queue(std::move(slot));
}

bool OrderedMeasurer::Queue(Slot slot) {
  if (m_bCancelled) return false;
  const auto now = std::chrono::steady_clock::now();
  if (m_pending.empty()) m_pendingSince = now;
  m_pending.push_back(std::move(slot));
  if (m_pending.size() >= m_batch || now - m_pendingSince >= kBatchDelay) return Flush();
  return true;
}

bool OrderedMeasurer::Flush() {
  if (m_pending.empty()) return !m_bCancelled;
  std::unique_lock lock(m_mutex);
  m_roomFree.wait(lock, [this] { return m_bCancelled || m_slots.size() < m_window; });
  if (m_bCancelled) return false;
  for (Slot& slot : m_pending) m_slots.push_back(std::move(slot));
  m_pending.clear();
  if (m_nextJob + 1 < m_slots.size())
    m_jobReady.notify_all();
  else
    m_jobReady.notify_one();
  // One thread of the stage; it wakes the next while there is more to open.
  if (m_hasStage && m_stageOn.load() && !m_stageFull.load()) m_toOpen.notify_one();
  return true;
}

void OrderedMeasurer::Close() {
  Flush();
  std::lock_guard lock(m_mutex);
  m_bClosed = true;
  m_jobReady.notify_all();
  m_slotDone.notify_all();
  m_toOpen.notify_all();
}

void OrderedMeasurer::Cancel() {
  std::lock_guard lock(m_mutex);
  m_bCancelled = true;
  m_jobReady.notify_all();
  m_slotDone.notify_all();
  m_roomFree.notify_all();
  m_toOpen.notify_all();
  m_opened.notify_all();
}

bool OrderedMeasurer::Next(MeasureResult* out) {
  if (m_bCancelled) return false;
  if (m_ready.empty()) {
    std::unique_lock lock(m_mutex);
    m_slotDone.wait(lock, [this] {
      return m_bCancelled || (!m_slots.empty() && m_slots.front().done) ||
             (m_bClosed && m_slots.empty());
    });
    if (m_bCancelled || m_slots.empty()) return false;
    // Every result that is ready at the front, in one go.
    size_t taken = 0;
    while (!m_slots.empty() && m_slots.front().done) {
      m_ready.push_back(std::move(m_slots.front().result));
      m_slots.pop_front();
      ++taken;
    }
    m_nextJob -= taken;
    m_nextOpen = m_nextOpen > taken ? m_nextOpen - taken : 0;
    m_roomFree.notify_one();
  }
  *out = std::move(m_ready.front());
  m_ready.pop_front();
  return true;
}

void OrderedMeasurer::Measure(Slot& slot, Worker& worker) {
  CStepCounter& counter = worker.counter;
  ReadBuffer& buffer = worker.buffer;
  // The slot's file is the worker's unless the read-ahead stage has it.
  bool readAhead = false;
  if (slot.tag == 0) {
    Opening expected = Opening::kNone;
    if (!slot.opening.value.compare_exchange_strong(expected, Opening::kByWorker)) {
      if (expected == Opening::kOpening) WaitUntilOpened(slot);
      readAhead = true;
    }
  }
  MeasureResult& result = slot.result;
  result.measurement.m_strPath = std::move(slot.path);
  StepCounts counts;
  if (slot.tag != 0) {
    result.counted = false;
    result.tag = slot.tag;
    result.outcome = slot.outcome;
  } else if (slot.probe) {
    result.counted = false;
    if (!readAhead || !slot.opened) result.probe = ProbeForReading(result.measurement.m_strPath);
  } else if (readAhead && slot.opened) {
    if (slot.openOutcome.failure != CountFailure::kNone) {
      result.outcome = slot.openOutcome;
    } else if (counter.CountOpened(slot.syntax, slot.file, &counts, &result.outcome, &buffer,
                                   m_chooser) == 0) {
      result.syntax = counter.CountedSyntax();
      result.measurement.m_fileStatus = std::move(slot.status);
      result.measurement.m_nAllSteps = counts.nAll;
      result.measurement.m_nEffectiveSteps = counts.nEffective;
      result.measurement.m_nCommentLines = counts.nComment;
    }
    slot.file = SourceFile();  // closed now, not when the result is taken
  } else {
    // As CStepCounter::Count, noticing now and then whether the disk had to
    // be waited for while the stage is aside (while it works, nothing needs
    // to know).
    SourceFile file;
    FileStatus status;
    result.outcome = file.Open(result.measurement.m_strPath, &status);
    if (result.outcome.failure == CountFailure::kNone) {
      const bool ask = m_hasStage && !m_stageOn.load(std::memory_order_relaxed) &&
                       ++worker.sinceAsked >= kProbeEvery;
      if (ask) {
        worker.sinceAsked = 0;
        worker.asksSinceWait = std::min(worker.asksSinceWait + 1, kCloseWaitProbes + 1);
        file.NoticeWaiting();
      }
      if (counter.CountOpened(slot.syntax, file, &counts, &result.outcome, &buffer, m_chooser) ==
          0) {
        result.syntax = counter.CountedSyntax();
        result.measurement.m_fileStatus = std::move(status);
        result.measurement.m_nAllSteps = counts.nAll;
        result.measurement.m_nEffectiveSteps = counts.nEffective;
        result.measurement.m_nCommentLines = counts.nComment;
      }
      if (ask && file.Waited()) {
        if (worker.asksSinceWait <= kCloseWaitProbes) CallStageBack();
        worker.asksSinceWait = 0;
      }
    }
  }
  if (readAhead) GiveBack(slot.asked);
}

void OrderedMeasurer::CallStageBack() {
  if (!m_hasStage || m_stageOn.load()) return;
  m_inMemoryInARow = 0;
  if (!m_stageOn.exchange(true)) {
    std::lock_guard lock(m_mutex);
    m_toOpen.notify_all();
  }
}

void OrderedMeasurer::WaitUntilOpened(Slot& slot) {
  if (slot.opening.value.load() == Opening::kReady) return;
  std::unique_lock lock(m_mutex);
  ++m_workersWaiting;
  // The stage always finishes the files it took, cancelled or not.
  m_opened.wait(lock, [&slot] { return slot.opening.value.load() == Opening::kReady; });
  --m_workersWaiting;
}

void OrderedMeasurer::GiveBack(int64_t asked) {
  const size_t files = m_filesAhead.fetch_sub(1) - 1;
  const int64_t bytes = m_bytesAhead.fetch_sub(asked) - asked;
  if (m_stageFull.load() && files <= m_readAhead.files / 2 && bytes <= m_readAhead.bytes / 2 &&
      m_stageFull.exchange(false)) {
    std::lock_guard lock(m_mutex);
    m_toOpen.notify_one();  // it wakes the next while there is more to open
  }
}

void OrderedMeasurer::Open(Slot& slot) {
  slot.opened = true;
  if (slot.probe) {
    slot.result.probe = ProbeForReading(slot.path);
    // Out of descriptors for now: the worker tries again when it comes.
    if (!slot.result.probe && (errno == EMFILE || errno == ENFILE)) slot.opened = false;
    return;
  }
  slot.openOutcome = slot.file.Open(slot.path, &slot.status);
  if (slot.openOutcome.failure != CountFailure::kNone) {
    if (slot.openOutcome.error == EMFILE || slot.openOutcome.error == ENFILE) slot.opened = false;
    return;
  }
  // A file already in memory needs no asking; a run of them says the cache
  // is warm. (An empty file says nothing either way.)
  if (slot.status.m_size == 0) return;
  if (slot.file.InMemory()) {
    if (++m_inMemoryInARow >= kInMemoryToStepAside && m_readAhead.stepAside) m_stageOn = false;
    return;
  }
  m_inMemoryInARow = 0;
  if (!m_allStarted.load()) StartWholeStage();
  // A large file is asked for up to a part of the bound, and no file beyond
  // what is left of it; its worker's reads fetch the rest as they go.
  int64_t asked = std::min(slot.status.m_size, m_readAhead.bytes / 4);
  const int64_t over = m_bytesAhead.fetch_add(asked) + asked - m_readAhead.bytes;
  if (over > 0) {
    const int64_t back = std::min(over, asked);
    m_bytesAhead -= back;
    asked -= back;
  }
  slot.asked = asked;
  slot.file.WillRead(asked);
}

bool OrderedMeasurer::RoomToOpen() const {
  return m_nextOpen < m_slots.size() && !m_stageFull.load();
}

void OrderedMeasurer::ReadAheadWork() {
  std::vector<Slot*> slots;
  slots.reserve(kOpenRun);
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_toOpen.wait(lock, [this] {
      return m_bCancelled || (m_stageOn.load() && RoomToOpen()) ||
             (m_bClosed && m_nextOpen >= m_slots.size());
    });
    if (m_bCancelled) return;
    if (!m_stageOn.load() || !RoomToOpen()) {
      if (m_bClosed && m_nextOpen >= m_slots.size()) return;
      continue;
    }
    // The next files in order that no worker has begun, as far as the bounds
    // allow; notes need no file.
    const size_t room = m_readAhead.files - std::min(m_readAhead.files, m_filesAhead.load());
    const size_t run = std::clamp<size_t>(room / 2, 1, kOpenRun);
    slots.clear();
    while (slots.size() < run && m_nextOpen < m_slots.size()) {
      if (m_filesAhead.load() >= m_readAhead.files || m_bytesAhead.load() >= m_readAhead.bytes) {
        // Full: the workers wake the stage when half of it is counted. Set
        // before the bounds are looked at again, so that a worker giving
        // back the last files meanwhile either sees it set or is seen.
        m_stageFull.store(true);
        if (m_filesAhead.load() >= m_readAhead.files || m_bytesAhead.load() >= m_readAhead.bytes)
          break;
        m_stageFull.store(false);
      }
      Slot& slot = m_slots[m_nextOpen++];
      if (slot.tag != 0) continue;
      Opening expected = Opening::kNone;
      if (!slot.opening.value.compare_exchange_strong(expected, Opening::kOpening)) continue;
      ++m_filesAhead;
      slots.push_back(&slot);
    }
    if (RoomToOpen()) m_toOpen.notify_one();  // the next thread takes the next run
    lock.unlock();
    for (Slot* slot : slots) {
      Open(*slot);
      slot->opening.value.store(Opening::kReady);
      if (m_workersWaiting.load() > 0) {
        std::lock_guard wake(m_mutex);
        m_opened.notify_all();
      }
    }
    lock.lock();
  }
}

void OrderedMeasurer::Work() {
  Worker worker;
  std::vector<Slot*> slots, later;
  slots.reserve(kMaxRun);
  later.reserve(kMaxRun);
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_jobReady.wait(lock,
                    [this] { return m_bCancelled || m_nextJob < m_slots.size() || m_bClosed; });
    if (m_bCancelled || m_nextJob >= m_slots.size()) return;
    // A run of consecutive slots: its share of what waits, at most kMaxRun;
    // while the read-ahead stage works, a share of what it may hold, so that
    // no worker takes files far beyond its reach and waits for each itself.
    const size_t waiting = m_slots.size() - m_nextJob;
    const size_t longest =
        !m_hasStage || !m_stageOn.load()
            ? kMaxRun
            : std::clamp<size_t>(m_readAhead.files / (2 * m_threads), 1, kMaxRun);
    const size_t run = std::clamp<size_t>(waiting / (2 * m_threads), 1, longest);
    // Pointers stay valid outside the lock: a deque's elements never move,
    // and only done slots are ever removed.
    slots.clear();
    for (size_t i = 0; i < run; ++i) slots.push_back(&m_slots[m_nextJob + i]);
    m_nextJob += run;
    lock.unlock();

    // A file the stage is still opening comes last, so that its worker does
    // not wait while others are ready. After a cancel the rest of the run is
    // left: nobody takes its results.
    later.clear();
    for (Slot* slot : slots) {
      if (m_bCancelled) break;
      if (slot->tag == 0 && slot->opening.value.load() == Opening::kOpening)
        later.push_back(slot);
      else
        Measure(*slot, worker);
    }
    for (Slot* slot : later)
      if (!m_bCancelled) Measure(*slot, worker);

    lock.lock();
    for (Slot* slot : slots) slot->done = true;
    if (!m_slots.empty() && &m_slots.front() == slots.front()) m_slotDone.notify_one();
  }
}

}  // namespace quorvix
