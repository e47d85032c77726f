// Dropping files and folders on a widget: the local paths of the dropped
// URLs go, in the order given, to a function (the program's opening of a
// document). Install it on the main window and on the list.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace quorvix::platform {

class DropHandler : public QObject {
  Q_OBJECT

 public:
  using OpenFunction = std::function<void(const QString& path)>;

  // Makes `widget` (and, for a scroll area such as a list, its viewport)
  // accept drops of local files and folders. The handler belongs to the
  // widget. The paths are handed over after the drop event has returned,
  // so the program that dragged them is not kept waiting while they are
  // measured (and any message box shows outside the drop).
  static DropHandler* Install(QWidget* widget, OpenFunction open);

  // The local paths among `data`'s URLs, in order; other URLs are skipped.
  static QStringList LocalPaths(const QMimeData* data);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DropHandler(QWidget* widget, OpenFunction open);
  void Deliver(const QStringList& paths);

  OpenFunction m_open;
};

}  // namespace quorvix::platform
