// Measuring files on several threads while the results come out in the
// order the files were handed in.
//
// One producer hands in paths (Add, then Close), any number of worker
// threads count them, and one consumer takes the results back (Next) in
// exactly the order of Add, whatever the number of threads: the output of a
// run never depends on how many threads measured it. Each worker reuses one
// read buffer for all its files. At most `window` results (and one batch)
// wait between producer and consumer, so memory stays bounded on trees of
// any size.
//
// Paths and results cross between the threads in batches: the producer
// hands in up to 256 paths at a time (sooner when the first of them has
// waited 20 ms, and at Close), a worker takes a run of consecutive paths at
// once, and the consumer takes every result that is ready in one go. A lock
// per batch instead of several per file keeps the threads' hand-off off the
// measuring's path.
//
// Reads in flight are not tied to the number of workers: a read-ahead stage
// of its own threads (ReadAhead) opens the files ahead of the workers in Add
// order, takes their status and asks the system to start reading them, so
// that on a disk that must still fetch them many reads wait at once while
// the workers, one per core, only count. A file the stage has not reached
// when its worker comes to it is opened by the worker as before. The stage
// runs a bounded distance ahead: a number of open files and of bytes asked
// for. On a warm cache it steps aside (the files it opens are all in memory
// already; its first thread alone finds that out, the others start with
// the first file still on disk) until the workers, asking every so many files whether a first
// read had to wait, find two close together that did. Which thread opened a
// file changes nothing in its result.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/measure/file_status.h"
#include "core/measure/source_file.h"
#include "core/measure/step_counter.h"

namespace quorvix {

// One measured (or failed) file, or one probed file.
struct MeasureResult {
  Measurement measurement;           // path as handed in; status and counts when ok
  CountOutcome outcome;              // why the file could not be counted, if it could not
  Syntax syntax = Syntax::kCFamily;  // the rules that counted it (a #! line's choice included)
  // False for a path handed in with AddProbe: nothing was counted, and
  // `probe` says whether the file could be opened for reading.
  bool counted = true;
  std::optional<FileIdentity> probe;
  // The tag of a result handed in with AddNote (never 0); 0 for the others.
  int tag = 0;
  bool ok() const { return outcome.failure == CountFailure::kNone; }
};

// How far the read-ahead stage runs ahead of the workers.
struct ReadAhead {
  int threads = 32;     // 0: no stage; the workers open every file themselves
  size_t files = 1024;  // files open ahead of the workers, at most (and a quarter of the limit)
  int64_t bytes = int64_t{64} << 20;  // bytes asked for ahead of the workers, at most
  bool stepAside = true;  // false: all its threads open files, warm cache or not (for tests)
};

class OrderedMeasurer {
 public:
  // REQUIRES: threads >= 1, window >= 1. `chooser`, when given, names the
  // language of a path added with Syntax::kByFirstLine; it must outlive the
  // measurer.
  explicit OrderedMeasurer(int threads, size_t window = 4096,
                           const SyntaxChooser* chooser = nullptr, ReadAhead readAhead = {});
  ~OrderedMeasurer();  // stops the workers; results not taken are dropped
  OrderedMeasurer(const OrderedMeasurer&) = delete;
  OrderedMeasurer& operator=(const OrderedMeasurer&) = delete;

  // Producer: queues `path` for counting with `syntax`. Blocks while the
  // window is full. Returns false once Cancel has been called. The paths
  // reach the workers batch by batch (see above).
  bool Add(std::string path, Syntax syntax);
  // Producer: queues `path` to be opened for reading and closed again
  // (ProbeForReading) instead of counted, so that a consumer that must treat
  // every file of a walk in order gets the uncounted ones in their place too.
  bool AddProbe(std::string path);
  // Producer: queues a result that needs no work, delivered in its place
  // among the others: `path` with `outcome` and the caller's `tag` (not 0),
  // so that what a producer learns about a path (a folder it could not
  // open, a file it passed over) comes out in order with the rows.
  bool AddNote(std::string path, int tag, CountOutcome outcome = {});
  // Producer: no more paths will come.
  void Close();
  // Any thread: stop soon; Add refuses, Next ends after the results in hand.
  void Cancel();

  // Consumer: waits for the next result in order and moves it to *out.
  // Returns false when every path has been delivered (after Close) or the
  // run was cancelled.
  bool Next(MeasureResult* out);

 private:
  // Who deals with a slot's file: nobody yet, the read-ahead stage (until
  // it is ready), or its worker alone. Moves only forward.
  enum class Opening : uint8_t { kNone, kOpening, kReady, kByWorker };
  // The slot's Opening, an atomic that a slot can still be moved with
  // (slots move only before the threads see them).
  struct OpeningState {
    std::atomic<Opening> value = Opening::kNone;
    OpeningState() = default;
    OpeningState(OpeningState&& other) noexcept : value(other.value.load()) {}
    OpeningState& operator=(OpeningState&& other) noexcept {
      value.store(other.value.load());
      return *this;
    }
  };

  struct Slot {
    std::string path;
    Syntax syntax = Syntax::kCFamily;
    bool probe = false;
    int tag = 0;
    CountOutcome outcome;
    bool done = false;
    MeasureResult result;
    // Filled by the read-ahead stage before it sets kReady: the open file
    // and its status, or why it did not open; the result of a probe.
    OpeningState opening;
    bool opened = false;  // false: the stage left the file to the worker
    SourceFile file;
    FileStatus status;
    CountOutcome openOutcome;
    int64_t asked = 0;  // bytes asked for ahead of the workers
  };

  // A worker thread's own: its buffer and counter, reused for every file,
  // and how it asks whether the disk had to be waited for.
  struct Worker {
    ReadBuffer buffer;
    CStepCounter counter;
    int sinceAsked = 0;           // files opened since the last ask
    int asksSinceWait = 1 << 20;  // asks since the last one that waited (capped)
  };

  bool Queue(Slot slot);
  bool Flush();  // producer: hands the batch in; false once cancelled
  void Work();
  void ReadAheadWork();
  void StartWholeStage();
  bool RoomToOpen() const;  // with m_mutex held
  void Open(Slot& slot);
  void WaitUntilOpened(Slot& slot);
  void GiveBack(int64_t asked);
  void CallStageBack();
  void Measure(Slot& slot, Worker& worker);

  std::mutex m_mutex;
  std::condition_variable m_jobReady;  // workers wait for a slot to count
  std::condition_variable m_slotDone;  // the consumer waits for the front slot
  std::condition_variable m_roomFree;  // the producer waits for room in the window
  std::condition_variable m_toOpen;    // the read-ahead stage waits for slots or room
  std::condition_variable m_opened;    // a worker waits for the stage to open its file
  // Front: the next result to deliver. A deque never moves its elements, so
  // a worker counts its slots outside the lock while more are appended.
  std::deque<Slot> m_slots;
  size_t m_nextJob = 0;   // index in m_slots of the first uncounted slot
  size_t m_nextOpen = 0;  // index in m_slots of the first slot the stage has not looked at
  // What the stage holds ahead of the workers: open files and bytes asked
  // for, given back as the workers count them. Changed under m_mutex by the
  // stage, without it by the workers (who then wake the stage if it waits).
  std::atomic<size_t> m_filesAhead = 0;
  std::atomic<int64_t> m_bytesAhead = 0;
  // Set when the stage reached a bound; the workers clear it (and wake the
  // stage) once what it holds is down to half of each bound, so the stage
  // wakes once per many files, not once per file counted.
  std::atomic<bool> m_stageFull = false;
  std::atomic<int> m_workersWaiting = 0;  // workers waiting for an opening
  // Whether the stage opens files at all (it steps aside on a warm cache),
  // and how many files in a row it found in memory.
  std::atomic<bool> m_stageOn = true;
  std::atomic<int> m_inMemoryInARow = 0;
  size_t m_window;
  size_t m_batch;
  size_t m_threads;
  bool m_bClosed = false;
  std::atomic<bool> m_bCancelled = false;
  std::vector<std::thread> m_workers;
  ReadAhead m_readAhead;
  const bool m_hasStage;  // readAhead.threads > 0
  // The read-ahead stage: one thread at first, the others started (under
  // m_startMutex, never after the destructor closed the starts) the first
  // time it meets a file still on disk.
  std::vector<std::thread> m_readers;
  std::mutex m_startMutex;
  bool m_startsClosed = false;
  std::atomic<bool> m_allStarted = false;
  const SyntaxChooser* m_chooser;

  // The producer's own, touched by no other thread.
  std::vector<Slot> m_pending;  // paths not handed in yet
  std::chrono::steady_clock::time_point m_pendingSince;

  // The consumer's own: results taken from the front of m_slots.
  std::deque<MeasureResult> m_ready;
};

}  // namespace quorvix
