// CRunStatus: the status bar of a window whose work runs on a worker thread
// (a comparison, a history): a message on the left and 中止 on the right,
// shown only while the work runs. Esc stops the run as 中止 does, wherever
// the focus is in the window; once the run has ended Esc is left to the
// window's other uses.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QMainWindow;
class QPushButton;
class QShortcut;

namespace quorvix {

class CRunStatus : public QObject {
  Q_OBJECT

 public:
  // Puts the message and 中止 on `window`'s status bar, with the objectNames
  // `messageName` and `cancelName` (for tests). `cancel` is what 中止 and Esc
  // do while the run lasts.
  CRunStatus(QMainWindow* window, const char* messageName, const char* cancelName,
             std::function<void()> cancel);

  void SetMessage(const QString& text);
  QString Message() const;
  // The run has started: 中止 shows, and Esc stops it.
  void Started();
  // The run has ended (complete, stopped or cancelled): 中止 goes.
  void Ended();

 private:
  QLabel* m_message;
  QPushButton* m_cancelButton;
  QShortcut* m_escape;
};

}  // namespace quorvix
