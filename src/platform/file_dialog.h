// The file dialogs: choosing one file to open, and a name to save under.
// Tests install a FileDialogHook that answers in place of the dialogs.
#pragma once

#include <QString>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace quorvix::platform {

// The filter of the open and save dialogs: every file. ("*" rather than
// "*.*": on Linux a file name need not have a dot, and such files must be
// choosable too.) A source text: shown through UiText.
inline constexpr char kAllFilesFilter[] = QT_TRANSLATE_NOOP("Quorvix", "すべてのﾌｧｲﾙ (*)");

// The open dialog for one existing file: `title` (empty: the standard
// title) and `filter` (Qt's "text (patterns)" form, empty: every file).
// Returns the chosen path, or an empty string when the user cancels.
QString GetOpenFilePath(QWidget* parent, const QString& title, const QString& filter);

// The save dialog: `title`, the every-file filter of the open dialog,
// `initialName` proposed, and a confirmation before an existing file is
// replaced. Returns the chosen path, or an empty string when the user
// cancels.
QString GetSaveFilePath(QWidget* parent, const QString& title, const QString& initialName = {});

// The folder chooser: `title`, existing folders only. Returns the chosen
// folder, or an empty string when the user cancels.
QString GetExistingFolderPath(QWidget* parent, const QString& title);

enum class FileDialogKind { kOpen, kSave, kFolder };

struct ShownFileDialog {
  FileDialogKind kind;
  QString title;
};

// While alive, replaces the file dialogs; hooks nest like MessageBoxHook.
class FileDialogHook {
 public:
  // `onFailure` is told when a dialog appears with no queued answer, and
  // at destruction when queued answers were never used.
  explicit FileDialogHook(std::function<void(const QString&)> onFailure);
  ~FileDialogHook();
  FileDialogHook(const FileDialogHook&) = delete;
  FileDialogHook& operator=(const FileDialogHook&) = delete;

  // Queues the path the next dialog returns.
  void ExpectChoice(const QString& path);
  // Queues a cancel for the next dialog.
  void ExpectCancel();

  const std::vector<ShownFileDialog>& shown() const { return m_shown; }

  QString Answer(const ShownFileDialog& dialog);

 private:
  std::function<void(const QString&)> m_onFailure;
  std::deque<QString> m_answers;  // an empty string is a cancel
  std::vector<ShownFileDialog> m_shown;
  FileDialogHook* m_previous;
};

}  // namespace quorvix::platform
