// The exclusion settings dialog (表示(&V) → 除外設定(&X)...): which files a
// folder walk in the window leaves out. Gitignore patterns and folder names,
// one per line, and whether to leave out what git ignores. OK stores the
// choices into the settings it was given; Cancel and Esc store nothing.
// Every control has an objectName so the main window's tests can work it.
#pragma once

#include <QDialog>

#include "core/measure/walk_exclusion.h"

class QCheckBox;
class QPlainTextEdit;

namespace quorvix {

class CExcludeSettingDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kPatternsName[] = "excludePatterns";
  static constexpr char kFoldersName[] = "excludeFolders";
  static constexpr char kGitignoreName[] = "excludeGitignore";

  // Shows `settings`. REQUIRES: `settings` outlives the dialog.
  explicit CExcludeSettingDlg(ExclusionSettings& settings, QWidget* parent = nullptr);

  // OK: stores the controls into the settings and ends with Accepted.
  void accept() override;

 private:
  ExclusionSettings& m_settings;
  QPlainTextEdit* m_patterns = nullptr;
  QPlainTextEdit* m_folders = nullptr;
  QCheckBox* m_gitignore = nullptr;
};

}  // namespace quorvix
