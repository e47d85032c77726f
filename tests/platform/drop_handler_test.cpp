/*
 * Checks that a DropHandler installed on a widget passes the local files of a drop to a callback.
 * The Drop helper sends the enter and drop events directly, with no real drag. The callback runs
 * later from the event loop, so tests call processEvents before they look at the collected paths.
 */
#include "platform/drop_handler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace quorvix::platform {
namespace {

// The caller owns the result and must keep it alive while the events that point to it are handled.
QMimeData* UrlData(const QList<QUrl>& urls) {
  auto* data = new QMimeData;
  data->setUrls(urls);
  return data;
}

// Sends the enter and drop events of one drag onto `target`; returns
// whether the drop was accepted.
bool Drop(QWidget* target, QMimeData* data) {
  QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  // Both events must be accepted: in a real drag, a widget that refuses the enter event gets no
  // drop.
  return enter.isAccepted() && drop.isAccepted();
}

TEST(DropHandler, LocalPathsArriveInTheOrderGivenAfterTheDrop) {
  QWidget window;
  QStringList opened;
  DropHandler::Install(&window, [&opened](const QString& path) { opened << path; });
  EXPECT_TRUE(window.acceptDrops());
  // The web address is left out without refusing the drop, and the remaining paths keep their
  // order, with z.cpp first, so nothing is sorted.
  std::unique_ptr<QMimeData> data(
      UrlData({QUrl::fromLocalFile("/w/z.cpp"), QUrl("https://example.org/x.cpp"),
               QUrl::fromLocalFile("/w/folder"), QUrl::fromLocalFile("/w/a b.pas")}));
  EXPECT_TRUE(Drop(&window, data.get()));
  EXPECT_TRUE(opened.isEmpty());  // not inside the drop event
  QCoreApplication::processEvents();
  EXPECT_EQ(opened, (QStringList{"/w/z.cpp", "/w/folder", "/w/a b.pas"}));
}

TEST(DropHandler, ListAcceptsDropsOnItsViewport) {
  QListView list;
  QStringList opened;
  DropHandler::Install(&list, [&opened](const QString& path) { opened << path; });
  std::unique_ptr<QMimeData> data(UrlData({QUrl::fromLocalFile("/w/a.cpp")}));
  // A QListView is a scroll area, whose drag events arrive at the viewport. The handler was
  // installed on the list itself and has to cover both.
  EXPECT_TRUE(Drop(list.viewport(), data.get()));
  QCoreApplication::processEvents();
  EXPECT_EQ(opened, QStringList{"/w/a.cpp"});
}

TEST(DropHandler, DropWithoutLocalFilesIsRefused) {
  QWidget window;
  QStringList opened;
  DropHandler::Install(&window, [&opened](const QString& path) { opened << path; });
  std::unique_ptr<QMimeData> web(UrlData({QUrl("https://example.org/")}));
  EXPECT_FALSE(Drop(&window, web.get()));
  QMimeData text;
  // Plain text that looks like a path is not a list of URLs, so it does not count as a file.
  text.setText("/w/a.cpp");
  EXPECT_FALSE(Drop(&window, &text));
  // Lets anything queued run first; without this the empty list would prove nothing.
  QCoreApplication::processEvents();
  EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
}  // namespace quorvix::platform
