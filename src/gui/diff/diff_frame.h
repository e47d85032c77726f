// CDiffFrame: the window of one comparison of two versions. Its list has the
// comparison's own columns (path, status, the added, changed, deleted and
// unchanged lines of each class, reclassified, and A, B, C of each side),
// their widths kept in the settings apart from the main list's. Rows arrive
// while the comparison runs on a worker thread, with the progress and 中止
// on the status bar; the totals over all rows stand under the list. The
// list can be exported as CSV, printed and previewed.
//
// The window owns its run: closing it (or ending the program) stops the
// comparison and waits for the worker before anything goes away.
#pragma once

#include <QMainWindow>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/diff/diff_run.h"
#include "gui/widgets/list_printer.h"

class QLabel;
class QPushButton;
class QPrinter;
class QTimer;

namespace quorvix {

class CListViewEx;
class Profile;
class VersionSource;
struct DiffSetup;

// What decides which files take part: the main window's mode and lists.
// What takes part in a comparison, as in a walk.
using DiffTargets = TargetSelection;

class CDiffFrame : public QMainWindow {
  Q_OBJECT

 public:
  // objectNames, for tests.
  static constexpr char kObjectName[] = "diffFrame";
  static constexpr char kTotalsName[] = "diffTotals";
  static constexpr char kMessageName[] = "diffMessage";
  static constexpr char kCancelName[] = "diffCancel";

  explicit CDiffFrame(QWidget* parent);
  ~CDiffFrame() override;

  // Opens both versions and starts comparing them. When a version cannot be
  // opened, says why and returns false (nothing runs).
  bool Start(const DiffSetup& setup, const DiffTargets& targets);
  bool IsRunning() const { return m_worker.joinable(); }
  // Stops the comparison; the rows so far stay.
  void Cancel();

  CListViewEx* list() const { return m_list; }
  const DiffTotals& totals() const { return m_totals; }
  // The text under the list.
  QString TotalsText() const;

  // The commands of the window's menu.
  void OnSaveCsv();
  void OnPrint();
  void OnPrintPreview();

 signals:
  // The comparison has ended (complete, stopped or cancelled).
  void finished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Moves the rows and problems the worker has produced into the list.
  void Drain();
  void Finish();
  void StopWorker();
  void SaveWidths();
  QPrinter& SessionPrinter();

  CListViewEx* m_list;
  QLabel* m_totalsLabel;
  QLabel* m_message;
  QPushButton* m_cancelButton;
  QTimer* m_drainTimer;
  QString m_title;  // the document's name: the two versions

  std::unique_ptr<VersionSource> m_oldSide;
  std::unique_ptr<VersionSource> m_newSide;
  DiffRunOptions m_options;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_done{false};
  std::thread m_worker;

  // Handed from the worker to the window under m_mutex.
  std::mutex m_mutex;
  std::vector<DiffRow> m_pendingRows;
  std::vector<DiffProblem> m_pendingProblems;

  DiffTotals m_totals;
  std::array<int64_t, kDiffStatusCount> m_statusCounts{};  // by DiffStatus
  std::vector<DiffProblem> m_problems;
  bool m_cancelled = false;

  CListPrinter m_printer;
  std::unique_ptr<QPrinter> m_sessionPrinter;
};

}  // namespace quorvix
