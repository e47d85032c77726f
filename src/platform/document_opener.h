// The opening of a path as the program's single document: what happens
// after the program has decided to open a path (and measured it or not).
//
// OpenDocument(path):
//   1. Enclosing double quotes are removed and the path is made absolute.
//   2. When the document open now is the same file (the two paths with
//      symbolic links resolved, compared exactly: Linux paths are
//      case-sensitive), only the window is raised; the view gets no update.
//      The result is success.
//   3. Otherwise the file is opened for reading (without waiting: a named
//      pipe with no writer does not hang the program), which is all the
//      document reads. A path that cannot be opened (missing, unreadable, a
//      folder) shows the message kOpenFailedText (with the path) and fails;
//      the document, the title and the recent-file list stay as they were.
//   4. On success the path becomes the document's, the title becomes
//      "<file name> - Quorvix", the path goes on top of the recent-file
//      list, and the view's update runs.
//
// Resolving links costs several system calls, so it is done only when the
// paths differ but the files' identities (device and inode) agree.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/measure/file_status.h"

namespace quorvix::platform {

class RecentFileList;

// Shown when a path cannot be opened as the document; %1 is the path.
inline constexpr char kOpenFailedText[] =
    QT_TRANSLATE_NOOP("Quorvix", "%1\nﾌｧｲﾙを開くことができません。");

// The path as the document takes it: enclosing double quotes removed, made
// absolute against the current folder, "." and ".." removed. Links are kept.
QString DocumentPath(const QString& path);

// The window title for a document path ("Quorvi - Quorvix" for "").
QString DocumentTitle(const QString& documentPath);

class DocumentOpener {
 public:
  struct Callbacks {
    std::function<void()> raiseWindow;             // bring the main window to the front
    std::function<void(const QString&)> setTitle;  // the main window's title
    std::function<void()> updateView;              // the view's initial update
  };

  // `recent` may be null (no recent-file list); it must outlive this.
  DocumentOpener(RecentFileList* recent, Callbacks callbacks);

  // The steps above; true on success.
  bool OpenDocument(const QString& path);

  // The same for an absolute, normal `absolutePath` that the caller has
  // already opened for reading itself (a folder walk's measuring threads
  // did): `identity` is what that opening found, nullopt when the path
  // could not be opened.
  bool OpenDocumentProbed(const QString& absolutePath, std::optional<FileIdentity> identity);

  // The empty document: no path, title "Quorvi - Quorvix", the view's
  // update. Nothing goes to the recent-file list.
  void NewDocument();

  // The document's path as shown and recorded ("" for the empty document).
  const QString& path() const { return m_path; }

 private:
  RecentFileList* m_recent;
  Callbacks m_callbacks;
  QString m_path;
  FileIdentity m_identity;  // the file m_path led to when it was opened
};

}  // namespace quorvix::platform
