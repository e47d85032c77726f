// CHistoryFrame: the window of one history chart. The history runs on a
// worker thread; its points arrive in the chart (top) and the table of
// points (below) as they are counted, with the progress and 中止 (or Esc)
// on the status bar. When the history stops early (a shallow boundary, an
// object that cannot be read, 中止) the points so far stay and the status
// bar and a message say why. The chart can be saved as PNG or SVG, the
// table as CSV, and both printed and previewed: the chart on the first
// page, the table on the pages after it.
//
// The window owns its run: closing it (or ending the program) stops the
// history and waits for the worker before anything goes away.
#pragma once

#include <QMainWindow>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/history/history_run.h"
#include "gui/widgets/list_printer.h"
#include "platform/preview_pages.h"

class QPrinter;
class QTimer;

namespace quorvix {

class CHistoryChart;
class CListViewEx;
class CRunStatus;
struct HistorySetup;

class CHistoryFrame : public QMainWindow {
  Q_OBJECT

 public:
  // objectNames, for tests.
  static constexpr char kObjectName[] = "historyFrame";
  static constexpr char kMessageName[] = "historyMessage";
  static constexpr char kCancelName[] = "historyCancel";
  // The size of an exported chart, in pixels (PNG) or SVG units.
  static constexpr int kExportWidth = 1200;
  static constexpr int kExportHeight = 640;

  explicit CHistoryFrame(QWidget* parent);
  ~CHistoryFrame() override;

  // Starts counting the history `setup` asks for, by the files `targets`
  // take, less what `exclusion` leaves out.
  void Start(const HistorySetup& setup, const TargetSelection& targets,
             const ExclusionSettings& exclusion);
  bool IsRunning() const { return m_worker.joinable(); }
  // Stops the history; the points so far stay.
  void Cancel();

  CHistoryChart* chart() const { return m_chart; }
  CListViewEx* list() const { return m_list; }
  const std::vector<HistoryPoint>& points() const { return m_points; }
  // How the run ended (valid once finished() was emitted).
  const HistoryOutcome& outcome() const { return m_outcome; }

  // The commands of the window's menu.
  void OnSavePng();
  void OnSaveSvg();
  void OnSaveCsv();
  void OnPrint();
  void OnPrintPreview();

  // The chart as PNG and SVG file contents.
  QByteArray PngBytes() const;
  QByteArray SvgBytes() const;

 signals:
  // The history has ended (complete, stopped early or cancelled).
  void finished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Drain();
  void Finish();
  void StopWorker();
  void SaveBytes(const QString& title, const QString& suffix, const QByteArray& bytes);
  platform::PreviewPages Pages();
  QPrinter& SessionPrinter();

  CHistoryChart* m_chart;
  CListViewEx* m_list;
  CRunStatus* m_status;  // the message, 中止 and Esc
  QTimer* m_drainTimer;
  QString m_title;  // the repository and the range

  HistoryRequest m_request;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_done{false};
  std::atomic<size_t> m_doneCount{0};
  std::atomic<size_t> m_totalCount{0};
  std::thread m_worker;

  // Handed from the worker to the window under m_mutex.
  std::mutex m_mutex;
  std::vector<HistoryPoint> m_pending;
  HistoryOutcome m_workerOutcome;

  std::vector<HistoryPoint> m_points;
  HistoryOutcome m_outcome;

  CListPrinter m_printer;
  std::unique_ptr<QPrinter> m_sessionPrinter;
};

}  // namespace quorvix
