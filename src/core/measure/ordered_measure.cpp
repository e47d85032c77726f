#include "core/measure/ordered_measure.h"

#include <algorithm>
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

}  // namespace

OrderedMeasurer::OrderedMeasurer(int threads, size_t window, const SyntaxChooser* chooser)
    : m_window(window),
      m_batch(std::min(kBatch, window)),
      m_threads(static_cast<size_t>(threads)),
      m_chooser(chooser) {
  m_pending.reserve(m_batch);
  for (int i = 0; i < threads; ++i) m_workers.emplace_back([this] { Work(); });
}

OrderedMeasurer::~OrderedMeasurer() {
  Cancel();
  for (std::thread& worker : m_workers) worker.join();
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
  return true;
}

void OrderedMeasurer::Close() {
  Flush();
  std::lock_guard lock(m_mutex);
  m_bClosed = true;
  m_jobReady.notify_all();
  m_slotDone.notify_all();
}

void OrderedMeasurer::Cancel() {
  std::lock_guard lock(m_mutex);
  m_bCancelled = true;
  m_jobReady.notify_all();
  m_slotDone.notify_all();
  m_roomFree.notify_all();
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
    m_roomFree.notify_one();
  }
  *out = std::move(m_ready.front());
  m_ready.pop_front();
  return true;
}

void OrderedMeasurer::Measure(Slot& slot, CStepCounter& counter, ReadBuffer& buffer) const {
  MeasureResult& result = slot.result;
  result.measurement.m_strPath = std::move(slot.path);
  StepCounts counts;
  if (slot.tag != 0) {
    result.counted = false;
    result.tag = slot.tag;
    result.outcome = slot.outcome;
  } else if (slot.probe) {
    result.counted = false;
    result.probe = ProbeForReading(result.measurement.m_strPath);
  } else if (counter.Count(slot.syntax, result.measurement.m_strPath,
                           &result.measurement.m_fileStatus, &counts, &result.outcome, &buffer,
                           m_chooser) == 0) {
    result.syntax = counter.CountedSyntax();
    result.measurement.m_nAllSteps = counts.nAll;
    result.measurement.m_nEffectiveSteps = counts.nEffective;
    result.measurement.m_nCommentLines = counts.nComment;
  }
}

void OrderedMeasurer::Work() {
  ReadBuffer buffer;
  CStepCounter counter;
  std::vector<Slot*> slots;
  slots.reserve(kMaxRun);
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_jobReady.wait(lock,
                    [this] { return m_bCancelled || m_nextJob < m_slots.size() || m_bClosed; });
    if (m_bCancelled || m_nextJob >= m_slots.size()) return;
    // A run of consecutive slots: its share of what waits, at most kMaxRun.
    const size_t waiting = m_slots.size() - m_nextJob;
    const size_t run = std::clamp<size_t>(waiting / (2 * m_threads), 1, kMaxRun);
    // Pointers stay valid outside the lock: a deque's elements never move,
    // and only done slots are ever removed.
    slots.clear();
    for (size_t i = 0; i < run; ++i) slots.push_back(&m_slots[m_nextJob + i]);
    m_nextJob += run;
    lock.unlock();

    for (Slot* slot : slots) Measure(*slot, counter, buffer);

    lock.lock();
    for (Slot* slot : slots) slot->done = true;
    if (!m_slots.empty() && &m_slots.front() == slots.front()) m_slotDone.notify_one();
  }
}

}  // namespace quorvix
