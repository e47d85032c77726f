/*
 * Paces a long measuring task and keeps the main window from acting on input meanwhile. The task
 * asks Due, shows its rows and calls Update, which restarts the interval and lets Qt deliver the
 * waiting events. Those pass the application-wide filter, which swallows input to the main window
 * and turns Esc or a close into the flag that cancelled() reports. The destructor takes the filter
 * and the connection away, so the object's lifetime is the blocked period.
 */
#include "gui/app/walk_progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include "gui/frame/main_frame.h"
#include "platform/ui_text.h"

namespace quorvix {

namespace {

constexpr char kProgressText[] = QT_TRANSLATE_N_NOOP("Quorvix", "計測中: %1 ファイル  %2");

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

}  // namespace

int WalkProgress::s_flushIntervalMs = WalkProgress::kFlushIntervalMs;
int WalkProgress::s_showProgressAfterMs = WalkProgress::kShowProgressAfterMs;

// Each value is judged by itself: SetTimings(0, -1) makes Due true at once and keeps the 500 ms
// wait.
void WalkProgress::SetTimings(int flushIntervalMs, int showProgressAfterMs) {
  s_flushIntervalMs = flushIntervalMs < 0 ? kFlushIntervalMs : flushIntervalMs;
  s_showProgressAfterMs = showProgressAfterMs < 0 ? kShowProgressAfterMs : showProgressAfterMs;
}

WalkProgress::WalkProgress(CMainFrame* frame) : m_frame(frame) {
  m_started.start();
  m_sinceFlush.start();
  if (m_frame) {
    qApp->installEventFilter(this);
    connect(m_frame->cancelButton(), &QPushButton::clicked, this, [this] { m_bCancelled = true; });
  }
}

WalkProgress::~WalkProgress() {
  if (m_frame) {
    qApp->removeEventFilter(this);
    m_frame->cancelButton()->disconnect(this);
    if (m_bShown) m_frame->HideProgress();
  }
}

void WalkProgress::Update(long filesMeasured, const QString& currentFolder) {
  // Restarted before the null check, so Due keeps its pace without a window too.
  m_sinceFlush.restart();
  if (!m_frame) return;
  if (m_bShown || m_started.elapsed() >= s_showProgressAfterMs) {
    m_bShown = true;
    m_frame->ShowProgress(
        platform::UiText(kProgressText, filesMeasured).arg(filesMeasured).arg(currentFolder));
  }
  // Runs even before the progress shows, so Esc works in the first half second.
  QCoreApplication::processEvents();
}

// A dialog is a window of its own, so its input passes; so does an event aimed at a non-widget
// such as a QWindow.
bool WalkProgress::InMainWindow(QObject* object) const {
  auto* widget = qobject_cast<QWidget*>(object);
  return widget && widget->window() == m_frame;
}

bool WalkProgress::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && watched == m_frame) {
    // Closing the window stops the walk; the window stays until asked again.
    m_bCancelled = true;
    event->ignore();
    return true;
  }
  if (!IsUserInput(event->type()) || !InMainWindow(watched)) return false;
  // The cancel button must get press and release to emit clicked; keys sent to it are still
  // swallowed.
  if (watched == m_frame->cancelButton() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
    return false;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    m_bCancelled = true;
  // An accepted shortcut override keeps the window's shortcuts from
  // firing; the key itself is then swallowed here.
  if (event->type() == QEvent::ShortcutOverride) event->accept();
  return true;
}

}  // namespace quorvix
