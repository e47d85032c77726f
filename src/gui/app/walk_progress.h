// What the user sees and may do while a folder is walked: the rows appear
// as they are measured (the caller flushes them when Tick says so, about
// twelve times a second), the status bar shows how many files have been
// measured and the folder being walked, and Esc or the status bar's cancel
// button stops the walk, keeping the rows measured so far. Everything else
// the user does to the main window (clicks, keys, menus, drops, closing it)
// waits: a walk runs inside one command, and the program's state must not
// change under it. Dialogs that the walk itself shows (a file that cannot
// be read) work as usual. A walk over in less than half a second shows no
// progress at all. The same serves every long task that measures file after
// file (a saved list measured afresh).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "platform/termination_signals.h"

namespace quorvix {

class CMainFrame;

class WalkProgress : public QObject {
  Q_OBJECT

 public:
  // How often rows are shown and events handled, and when the progress
  // appears.
  static constexpr int kFlushIntervalMs = 80;
  static constexpr int kShowProgressAfterMs = 500;

  // Replaces both times (tests use 0 to see every step); negative values
  // put the defaults back.
  static void SetTimings(int flushIntervalMs, int showProgressAfterMs);

  // `frame` may be null (no window: nothing is shown, nothing waits).
  explicit WalkProgress(CMainFrame* frame);
  ~WalkProgress() override;  // hides the progress, lets input through again
  WalkProgress(const WalkProgress&) = delete;
  WalkProgress& operator=(const WalkProgress&) = delete;

  // True when it is time to show the rows measured since the last time.
  // Call Update after showing them.
  bool Due() const { return m_sinceFlush.elapsed() >= s_flushIntervalMs; }
  // Shows the progress (once the walk has lasted long enough) and handles
  // the events waiting (painting, Esc, the cancel button).
  void Update(long filesMeasured, const QString& currentFolder);

  // True once the user stopped the walk, or a termination signal came (the
  // program is ending).
  bool cancelled() const { return m_bCancelled || platform::TerminationRequested(); }
  void Cancel() { m_bCancelled = true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool InMainWindow(QObject* object) const;

  CMainFrame* m_frame;
  QElapsedTimer m_started;
  QElapsedTimer m_sinceFlush;
  bool m_bShown = false;
  bool m_bCancelled = false;

  static int s_flushIntervalMs;
  static int s_showProgressAfterMs;
};

}  // namespace quorvix
