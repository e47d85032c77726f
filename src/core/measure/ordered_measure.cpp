#include "core/measure/ordered_measure.h"

#include <utility>

#include "core/measure/source_file.h"

namespace quorvix {

OrderedMeasurer::OrderedMeasurer(int threads, size_t window) : m_window(window) {
  for (int i = 0; i < threads; ++i) m_workers.emplace_back([this] { Work(); });
}

OrderedMeasurer::~OrderedMeasurer() {
  Cancel();
  for (std::thread& worker : m_workers) worker.join();
}

bool OrderedMeasurer::Add(std::string path, Syntax syntax) {
  auto slot = std::make_unique<Slot>();
  slot->path = std::move(path);
  slot->syntax = syntax;
  return Queue(std::move(slot));
}

bool OrderedMeasurer::AddProbe(std::string path) {
  auto slot = std::make_unique<Slot>();
  slot->path = std::move(path);
  slot->probe = true;
  return Queue(std::move(slot));
}

bool OrderedMeasurer::AddNote(std::string path, int tag, CountOutcome outcome) {
  auto slot = std::make_unique<Slot>();
  slot->path = std::move(path);
  slot->tag = tag;
  slot->outcome = outcome;
  return Queue(std::move(slot));
}

bool OrderedMeasurer::Queue(std::unique_ptr<Slot> slot) {
  std::unique_lock lock(m_mutex);
  m_roomFree.wait(lock, [this] { return m_bCancelled || m_slots.size() < m_window; });
  if (m_bCancelled) return false;
  m_slots.push_back(std::move(slot));
  m_jobReady.notify_one();
  return true;
}

void OrderedMeasurer::Close() {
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
  std::unique_lock lock(m_mutex);
  m_slotDone.wait(lock, [this] {
    return m_bCancelled || (!m_slots.empty() && m_slots.front()->done) ||
           (m_bClosed && m_slots.empty());
  });
  if (m_bCancelled || m_slots.empty()) return false;
  *out = std::move(m_slots.front()->result);
  m_slots.pop_front();
  --m_nextJob;
  m_roomFree.notify_one();
  return true;
}

void OrderedMeasurer::Work() {
  ReadBuffer buffer;
  CStepCounter counter;
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_jobReady.wait(lock,
                    [this] { return m_bCancelled || m_nextJob < m_slots.size() || m_bClosed; });
    if (m_bCancelled || m_nextJob >= m_slots.size()) return;
    Slot* slot = m_slots[m_nextJob++].get();
    lock.unlock();

    MeasureResult& result = slot->result;
    result.measurement.m_strPath = std::move(slot->path);
    StepCounts counts;
    if (slot->tag != 0) {
      result.counted = false;
      result.tag = slot->tag;
      result.outcome = slot->outcome;
    } else if (slot->probe) {
      result.counted = false;
      result.probe = ProbeForReading(result.measurement.m_strPath);
    } else if (counter.Count(slot->syntax, result.measurement.m_strPath,
                             &result.measurement.m_fileStatus, &counts, &result.outcome,
                             &buffer) == 0) {
      result.measurement.m_nAllSteps = counts.nAll;
      result.measurement.m_nEffectiveSteps = counts.nEffective;
      result.measurement.m_nCommentLines = counts.nComment;
    }

    lock.lock();
    slot->done = true;
    if (slot == m_slots.front().get()) m_slotDone.notify_one();
  }
}

}  // namespace quorvix
