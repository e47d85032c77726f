/*
 * Accepts local files dragged onto a widget and hands their paths one by one to the open function.
 * The event filter answers the drag events itself and postpones the opening until the drop event
 * has returned.
 */
#include "platform/drop_handler.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace quorvix::platform {

// The widget is the parent, so the handler is destroyed along with it.
DropHandler::DropHandler(QWidget* widget, OpenFunction open)
    : QObject(widget), m_open(std::move(open)) {}

DropHandler* DropHandler::Install(QWidget* widget, OpenFunction open) {
  auto* handler = new DropHandler(widget, std::move(open));
  widget->setAcceptDrops(true);
  widget->installEventFilter(handler);
  // A scroll area receives drags on its viewport, so the handler has to watch that as well.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
    area->viewport()->setAcceptDrops(true);
    area->viewport()->installEventFilter(handler);
  }
  return handler;
}

QStringList DropHandler::LocalPaths(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
  return paths;
}

bool DropHandler::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // One local file is enough to accept the drag; other URLs in it are left out by LocalPaths.
      if (LocalPaths(drag->mimeData()).isEmpty()) {
        drag->ignore();
      } else {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      QStringList paths = LocalPaths(drop->mimeData());
      if (paths.isEmpty()) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      QPointer<DropHandler> self(this);
      // Opening may take long or show a message box, so it waits for the event loop and does not
      // hold up the drag's source.
      QTimer::singleShot(0, this, [self, paths] {
        if (self) self->Deliver(paths);
      });
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

void DropHandler::Deliver(const QStringList& paths) {
  // The opening may close the window and with it this handler: stop then.
  QPointer<DropHandler> self(this);
  // Calls a copy, since m_open is destroyed with the handler if the window closes during the call.
  OpenFunction open = m_open;
  for (const QString& path : paths) {
    if (!self) return;
    open(path);
  }
}

}  // namespace quorvix::platform
