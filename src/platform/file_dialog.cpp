/*
 * Each of the three functions asks g_hook first: an installed hook answers from its queue,
 * otherwise Qt's static dialog runs. Both routes return an empty string for a cancel, so callers
 * handle one case. Hooks form a stack through g_hook and m_previous, so they must be destroyed in
 * the reverse order of their construction.
 */
#include "platform/file_dialog.h"

#include <QFileDialog>

#include "platform/ui_text.h"

namespace quorvix::platform {
namespace {

FileDialogHook* g_hook = nullptr;

}  // namespace

QString GetOpenFilePath(QWidget* parent, const QString& title, const QString& filter) {
  if (g_hook) return g_hook->Answer({FileDialogKind::kOpen, title});
  return QFileDialog::getOpenFileName(parent, title, QString(),
                                      filter.isEmpty() ? UiText(kAllFilesFilter) : filter);
}

QString GetSaveFilePath(QWidget* parent, const QString& title, const QString& initialName) {
  if (g_hook) return g_hook->Answer({FileDialogKind::kSave, title});
  // QFileDialog asks before an existing file is replaced unless told not to.
  return QFileDialog::getSaveFileName(parent, title, initialName, UiText(kAllFilesFilter));
}

QString GetExistingFolderPath(QWidget* parent, const QString& title) {
  if (g_hook) return g_hook->Answer({FileDialogKind::kFolder, title});
  return QFileDialog::getExistingDirectory(parent, title);
}

FileDialogHook::FileDialogHook(std::function<void(const QString&)> onFailure)
    : m_onFailure(std::move(onFailure)), m_previous(g_hook) {
  g_hook = this;
}

FileDialogHook::~FileDialogHook() {
  // Done before the report, so a dialog opened from m_onFailure no longer reaches this dying hook.
  g_hook = m_previous;
  if (!m_answers.empty() && m_onFailure)
    m_onFailure(QStringLiteral("%1 expected file dialog(s) never appeared").arg(m_answers.size()));
}

void FileDialogHook::ExpectChoice(const QString& path) { m_answers.push_back(path); }

void FileDialogHook::ExpectCancel() { m_answers.push_back(QString()); }

QString FileDialogHook::Answer(const ShownFileDialog& dialog) {
  // Recorded before the queue is checked, so shown() lists unexpected dialogs too; those then
  // return the same empty string as a cancel.
  m_shown.push_back(dialog);
  if (m_answers.empty()) {
    if (m_onFailure) m_onFailure(QStringLiteral("unexpected file dialog: ") + dialog.title);
    return QString();
  }
  QString answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

}  // namespace quorvix::platform
