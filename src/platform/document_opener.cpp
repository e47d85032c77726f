/*
 * Holds the path and file identity of the single open document and changes them only when another
 * file has been opened for reading. OpenDocument normalizes and probes the path, then shares the
 * rest with callers that did their own probing. The title, recent list and view are told after the
 * new path is stored.
 */
#include "platform/document_opener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/measure/source_file.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "platform/recent_file_list.h"
#include "platform/ui_text.h"

namespace quorvix::platform {
namespace {

// The path with every symbolic link resolved, or the path itself when it
// does not lead to an existing file.
QString Identity(const QString& absolutePath) {
  QString canonical = QFileInfo(absolutePath).canonicalFilePath();
  return canonical.isEmpty() ? absolutePath : canonical;
}

}  // namespace

QString DocumentPath(const QString& path) {
  QString text = path;
  if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
    text = text.mid(1, text.size() - 2);
  // An empty path must stay empty: made absolute, it would become the current folder.
  if (text.isEmpty()) return text;
  return QDir::cleanPath(QDir::current().absoluteFilePath(text));
}

QString DocumentTitle(const QString& documentPath) {
  QString name = documentPath.isEmpty() ? QString::fromUtf8(kNewDocumentName)
                                        : QFileInfo(documentPath).fileName();
  return name + QStringLiteral(" - ") + QString::fromUtf8(kAppTitle);
}

DocumentOpener::DocumentOpener(RecentFileList* recent, Callbacks callbacks)
    : m_recent(recent), m_callbacks(std::move(callbacks)) {}

bool DocumentOpener::OpenDocument(const QString& path) {
  const QString absolute = DocumentPath(path);
  if (absolute.isEmpty()) {
    ShowMessage(UiText(kOpenFailedText).arg(path));
    return false;
  }
  return OpenDocumentProbed(absolute, ProbeForReading(QFile::encodeName(absolute).toStdString()));
}

bool DocumentOpener::OpenDocumentProbed(const QString& absolute,
                                        std::optional<FileIdentity> identity) {
  // Equal paths count as the same document even without an identity, so a file deleted since it
  // was opened still just raises the window. Two hard links share device and inode but resolve to
  // different paths, so they count as different documents.
  const bool same =
      !m_path.isEmpty() && (absolute == m_path || (identity && *identity == m_identity &&
                                                   Identity(absolute) == Identity(m_path)));
  if (same) {
    if (m_callbacks.raiseWindow) m_callbacks.raiseWindow();
    return true;
  }
  if (!identity) {
    ShowMessage(UiText(kOpenFailedText).arg(absolute));
    return false;
  }
  // Stored before the callbacks run, so that a view that reads path() during its update gets the
  // new document.
  m_path = absolute;
  m_identity = *identity;
  if (m_callbacks.setTitle) m_callbacks.setTitle(DocumentTitle(m_path));
  if (m_recent) m_recent->Add(m_path);
  if (m_callbacks.updateView) m_callbacks.updateView();
  return true;
}

void DocumentOpener::NewDocument() {
  m_path.clear();
  m_identity = {};
  if (m_callbacks.setTitle) m_callbacks.setTitle(DocumentTitle(m_path));
  if (m_callbacks.updateView) m_callbacks.updateView();
}

}  // namespace quorvix::platform
