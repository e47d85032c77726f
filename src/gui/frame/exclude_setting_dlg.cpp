/*
 * Shows exclusion settings as two multi-line text fields and a check box. The constructor copies
 * the values in, one list entry per line, and typing changes only the controls. accept() is the
 * one step that splits the text again and writes through the m_settings reference, so rejecting
 * the dialog has nothing to undo.
 */
#include "gui/frame/exclude_setting_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui_text.h"

namespace quorvix {
namespace {

QString JoinLines(const std::vector<std::string>& lines) {
  // {"*.o", "build"} becomes "*.o\nbuild" with no trailing break, and an empty list becomes an
  // empty text.
  QStringList texts;
  for (const std::string& line : lines) texts << QString::fromStdString(line);
  return texts.join('\n');
}

std::vector<std::string> SplitLines(const QString& text) {
  // "*.o\n\n  \nbuild " gives "*.o" and "build ": the split drops the empty line and the trimmed
  // test the blank one. trimmed() only tests, so blanks around a folder name are kept too.
  std::vector<std::string> lines;
  // A pattern keeps its blanks (a trailing "\\ " means something to git);
  // lines of blanks only are dropped.
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
    if (!line.trimmed().isEmpty()) lines.push_back(line.toStdString());
  return lines;
}

}  // namespace

CExcludeSettingDlg::CExcludeSettingDlg(ExclusionSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
  setWindowTitle(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "除外設定")));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(platform::UiText(QT_TRANSLATE_NOOP(
                     "Quorvix", "除外するパターン (.gitignore と同じ書式、1 行に 1 つ):")),
                 this));
  m_patterns = new QPlainTextEdit(JoinLines(settings.patterns), this);
  m_patterns->setObjectName(kPatternsName);
  layout->addWidget(m_patterns);
  layout->addWidget(new QLabel(
      platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "除外するフォルダ名 (1 行に 1 つ):")), this));
  m_folders = new QPlainTextEdit(JoinLines(settings.folderNames), this);
  m_folders->setObjectName(kFoldersName);
  layout->addWidget(m_folders);
  m_gitignore = new QCheckBox(
      platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "git が無視するファイルを除外する(&G)")), this);
  m_gitignore->setObjectName(kGitignoreName);
  m_gitignore->setChecked(settings.gitignore);
  layout->addWidget(m_gitignore);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)
      ->setText(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "OK")));
  buttons->button(QDialogButtonBox::Cancel)
      ->setText(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "キャンセル")));
  connect(buttons, &QDialogButtonBox::accepted, this, &CExcludeSettingDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CExcludeSettingDlg::reject);
  layout->addWidget(buttons);
}

void CExcludeSettingDlg::accept() {
  // Each list is replaced whole, so a cleared field empties its list. The controls are read before
  // the base class ends the dialog.
  m_settings.patterns = SplitLines(m_patterns->toPlainText());
  m_settings.folderNames = SplitLines(m_folders->toPlainText());
  m_settings.gitignore = m_gitignore->isChecked();
  QDialog::accept();
}

}  // namespace quorvix
