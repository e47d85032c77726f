// CDiffFrame: the window of one comparison of two versions. Its list has the
// comparison's own columns (path, status, the added, changed, deleted and
// unchanged lines of each class, reclassified, and A, B, C of each side),
// their widths kept in the settings apart from the main list's. A renamed
// file is one row, "old → new", status 移動. Rows arrive while the comparison
// runs on a worker thread, with the progress and 中止 on the status bar (Esc
// stops it too); above the rows a summary pane sums the files by folder
// (the first level below the root), and the totals over all rows stand
// under the list. "変更のあるファイルのみ表示" (on at first) leaves the
// unchanged files out of the list; the summary and the totals count every
// file. The list as shown can be exported as CSV, printed and previewed.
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

#include "core/diff/diff_columns.h"
#include "core/diff/diff_run.h"
#include "core/diff/diff_summary.h"
#include "core/measure/walk_exclusion.h"
#include "gui/diff/diff_setup_dlg.h"
#include "gui/widgets/list_printer.h"

class QCheckBox;
class QLabel;
class QPrinter;
class QTimer;

namespace quorvix {

class CListViewEx;
class CRunStatus;
class Profile;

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
  static constexpr char kChangedOnlyName[] = "diffChangedOnly";
  static constexpr char kSummaryName[] = "diffSummary";

  explicit CDiffFrame(QWidget* parent);
  ~CDiffFrame() override;

  // Opens both versions (without what `exclusion` leaves out) and starts
  // comparing them. When a version cannot be opened, says why and returns
  // false (nothing runs).
  bool Start(const DiffSetup& setup, const DiffTargets& targets,
             const ExclusionSettings& exclusion = {});
  // Starts comparing two versions already opened (CDiffSetupDlg).
  void Start(DiffVersions versions, const DiffSetup& setup, const DiffTargets& targets);
  bool IsRunning() const { return m_worker.joinable(); }
  // Stops the comparison; the rows so far stay.
  void Cancel();

  // Whether the list shows the files that changed only (changed, added,
  // deleted, renamed), and switching it.
  bool ChangedOnly() const;
  void SetChangedOnly(bool changedOnly);

  CListViewEx* list() const { return m_list; }
  // The summary pane: a line per folder of the first level ("." for the
  // files at the root).
  CListViewEx* summary() const { return m_summary; }
  const DiffTotals& totals() const { return m_totals; }
  // The text under the list.
  QString TotalsText() const;
  // What the window, its printout and its CSV dialog are titled: the two
  // versions, and when the list leaves files out, that it does.
  QString DocumentTitle() const;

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
  // Whether the list shows `row` as things are switched now.
  bool Shows(const DiffRow& row) const;
  // The list's texts of `row`: the status in the interface language.
  static DiffRowTexts ShownTexts(const DiffRow& row);
  // Fills the list again from every row (after the switch changed).
  void Refill();
  void UpdateSummary();
  void UpdateTitle();
  void Finish();
  void StopWorker();
  void SaveWidths();
  QPrinter& SessionPrinter();

  CListViewEx* m_list;
  CListViewEx* m_summary;
  QCheckBox* m_changedOnly;
  QLabel* m_totalsLabel;
  CRunStatus* m_status;  // the message, 中止 and Esc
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

  // Every row so far, in order, whether the list shows it or not.
  std::vector<DiffRow> m_rows;
  DiffTotals m_totals;
  // The summary's lines: the folders of the first level ("." for the root's
  // files); a renamed file counts where it is now.
  DiffSummarizer m_groups{SummaryChoice{SummaryKind::kFolder, 1}};
  std::vector<DiffProblem> m_problems;
  bool m_cancelled = false;

  CListPrinter m_printer;
  std::unique_ptr<QPrinter> m_sessionPrinter;
};

}  // namespace quorvix
