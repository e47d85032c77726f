// 解析対象(&T) → その他の言語も計測する(&O) and 言語一覧(&G)...: the switch and
// the dialog's choices reach the measuring and are kept across runs, and a
// store in which nobody touched them gets no new section.
#include "gui/frame/language_list_dlg.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

#include "core/lang/language.h"
#include "gui/support/app_fixture.h"
#include "platform/command_ids.h"
#include "platform/trigger_action.h"

namespace quorvix::testing {
namespace {

using namespace platform;

constexpr char kDotMessage[] =
    "拡張子に「.」は使えません。「.」を付けずに、カンマで区切って入力してください。";
constexpr char kNoEntryMessage[] =
    "拡張子を1つ以上入力してください。計測しない言語はチェックを外してください。";

class LanguageListDlgTest : public AppFixture {
 protected:
  void Restart() {
    app->ExitInstance();
    app.reset();
    ASSERT_TRUE(Start());
  }
  QStringList StoredGroups() {
    QSettings stored(SettingsFile(), QSettings::IniFormat);
    return stored.childGroups();
  }
  QString Stored(const QString& key) {
    QSettings stored(SettingsFile(), QSettings::IniFormat);
    return stored.value(key, "<none>").toString();
  }
  // The row count of the list after opening `name`.
  int RowsAfterOpening(const std::string& path) {
    app->OpenDocumentFile(path);
    return Rows().rowCount();
  }
};

QTableWidget* Table(QDialog& dialog) {
  auto* table = dialog.findChild<QTableWidget*>(CLanguageListDlg::kTableName);
  EXPECT_NE(table, nullptr);
  return table;
}

int RowOf(QTableWidget* table, const char* id) {
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->item(row, CLanguageListDlg::kIdColumn)->text() == id) return row;
  ADD_FAILURE() << "no row for " << id;
  return 0;
}

QString Extensions(QTableWidget* table, int row) {
  return table->item(row, CLanguageListDlg::kExtensionsColumn)->text();
}

TEST_F(LanguageListDlgTest, TheSwitchFollowsTheModesAndIsStoredOnlyWhenChanged) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  // The analysis-target menu: its four modes as before, then a separator
  // and the new items.
  QMenu* targets = Frame().menuBar()->actions()[2]->menu();
  QList<int> ids;
  for (QAction* item : targets->actions())
    ids << (item->isSeparator() ? 0 : item->property("commandId").toInt());
  EXPECT_EQ(ids, (QList<int>{kCmdLangCFamily, kCmdLangObjectPascal, kCmdLangVbScript, kCmdLangAuto,
                             0, kCmdOtherLanguages, kCmdLanguageList, kCmdCEscapes}));
  EXPECT_EQ(Commands().Action(kCmdOtherLanguages)->text(), "その他の言語も計測する(&O)");
  EXPECT_EQ(Commands().Action(kCmdLanguageList)->text(), "言語一覧(&G)...");
  EXPECT_EQ(Commands().Action(kCmdLanguageList)->statusTip(),
            "計測する言語とその拡張子を設定します");
  EXPECT_FALSE(Checked(kCmdOtherLanguages));

  // On and off again within one run: nothing changed, nothing stored.
  TriggerAction(Commands(), "cmd33301");
  EXPECT_TRUE(Checked(kCmdOtherLanguages));
  EXPECT_TRUE(Checked(kCmdLangAuto));  // the mode is a choice of its own
  TriggerAction(Commands(), "cmd33301");
  EXPECT_FALSE(app->m_languages.enabled);
  Restart();
  EXPECT_FALSE(StoredGroups().contains("Languages"));
  EXPECT_FALSE(StoredGroups().contains("LanguageExtensions"));

  TriggerAction(Commands(), "cmd33301");
  const std::string python = files.Write("p.py", "x = 1\n");
  EXPECT_EQ(RowsAfterOpening(python), 1);
  Restart();
  EXPECT_EQ(Stored("Languages/others"), "1");
  EXPECT_FALSE(StoredGroups().contains("LanguageExtensions"));
  EXPECT_TRUE(app->m_languages.enabled);
  EXPECT_TRUE(Checked(kCmdOtherLanguages));

  TriggerAction(Commands(), "cmd33301");
  EXPECT_EQ(RowsAfterOpening(python), 0);
  Restart();
  EXPECT_EQ(Stored("Languages/others"), "0");
  EXPECT_FALSE(Checked(kCmdOtherLanguages));
}

TEST_F(LanguageListDlgTest, SwitchesLanguagesOffEditsExtensionsAndKeepsThemAcrossRuns) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  TriggerAction(Commands(), "cmd33301");
  dialogs.Expect([this](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "言語一覧");
    QTableWidget* table = Table(dialog);
    EXPECT_EQ(table->rowCount(), static_cast<int>(Languages().size()));
    EXPECT_EQ(table->horizontalHeaderItem(CLanguageListDlg::kExtensionsColumn)->text(), "拡張子");
    const int python = RowOf(table, "python");
    const int shell = RowOf(table, "shell");
    EXPECT_EQ(table->item(python, CLanguageListDlg::kNameColumn)->text(), "Python");
    EXPECT_EQ(Extensions(table, python), "py, pyw, pyi");
    EXPECT_EQ(table->item(python, CLanguageListDlg::kNameColumn)->checkState(), Qt::Checked);
    table->item(python, CLanguageListDlg::kNameColumn)->setCheckState(Qt::Unchecked);

    // Refused: the cell keeps the extensions in force and a message says why.
    const QString shellDefault = Extensions(table, shell);
    for (const char* refused : {".sh, bash", "sh, tar.gz", " , ,", ""}) {
      messages.ExpectOk();
      table->item(shell, CLanguageListDlg::kExtensionsColumn)->setText(refused);
      EXPECT_EQ(Extensions(table, shell), shellDefault) << refused;
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(messages.texts(),
              QStringList({kDotMessage, kDotMessage, kNoEntryMessage, kNoEntryMessage}));
    EXPECT_FALSE(table->item(shell, CLanguageListDlg::kExtensionsColumn)->font().bold());

    // Blanks and empty pieces go; the user's list shows in bold.
    table->item(shell, CLanguageListDlg::kExtensionsColumn)->setText(" sh ,, shx,");
    EXPECT_EQ(Extensions(table, shell), "sh, shx");
    EXPECT_TRUE(table->item(shell, CLanguageListDlg::kExtensionsColumn)->font().bold());

    // OK right after a refusal shows the refusal and keeps the dialog open.
    messages.ExpectOk();
    table->item(shell, CLanguageListDlg::kExtensionsColumn)->setText("x.y");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(messages.texts().size(), 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.texts().size(), 5);  // told once
    dialog.accept();
    return dialog.result();
  });
  TriggerAction(Commands(), "cmd33302");
  EXPECT_EQ(app->m_languages.off, (std::set<std::string>{"python"}));
  EXPECT_EQ(app->m_languages.extensions,
            (std::map<std::string, ExtList>{{"shell", ExtList{"sh", "shx"}}}));
  EXPECT_TRUE(app->m_languages.enabled);

  // The measuring follows: Python is off, shell takes .shx and no longer .bash.
  EXPECT_EQ(RowsAfterOpening(files.Write("a.py", "x = 1\n")), 0);
  EXPECT_EQ(RowsAfterOpening(files.Write("b.bash", "echo\n")), 0);
  EXPECT_EQ(RowsAfterOpening(files.Write("c.shx", "echo\n")), 1);

  // Cancel stores nothing.
  dialogs.Expect([](QDialog& dialog) {
    QTableWidget* table = Table(dialog);
    table->item(RowOf(table, "perl"), CLanguageListDlg::kNameColumn)->setCheckState(Qt::Unchecked);
    table->item(RowOf(table, "sql"), CLanguageListDlg::kExtensionsColumn)->setText("q");
    dialog.reject();
    return dialog.result();
  });
  TriggerAction(Commands(), "cmd33302");
  EXPECT_EQ(app->m_languages.off, (std::set<std::string>{"python"}));
  EXPECT_EQ(app->m_languages.extensions.size(), 1u);

  Restart();
  EXPECT_EQ(Stored("Languages/off"), "python,");
  EXPECT_EQ(Stored("LanguageExtensions/shell"), "sh,shx,");
  const LanguageSettings kept = app->m_languages;
  EXPECT_EQ(kept.off, (std::set<std::string>{"python"}));
  EXPECT_EQ(kept.ExtensionsOf("shell"), (ExtList{"sh", "shx"}));

  // The dialog shows what was kept; the default button and the check-all
  // button undo it.
  dialogs.Expect([](QDialog& dialog) {
    QTableWidget* table = Table(dialog);
    const int shell = RowOf(table, "shell");
    EXPECT_EQ(Extensions(table, shell), "sh, shx");
    EXPECT_EQ(table->item(RowOf(table, "python"), CLanguageListDlg::kNameColumn)->checkState(),
              Qt::Unchecked);
    table->selectRow(shell);
    dialog.findChild<QPushButton*>(CLanguageListDlg::kDefaultName)->click();
    EXPECT_EQ(Extensions(table, shell), "sh, bash, zsh, ksh, bats");
    dialog.findChild<QPushButton*>(CLanguageListDlg::kCheckAllName)->click();
    dialog.accept();
    return dialog.result();
  });
  TriggerAction(Commands(), "cmd33302");
  EXPECT_TRUE(app->m_languages.off.empty());
  EXPECT_TRUE(app->m_languages.extensions.empty());
  Restart();
  EXPECT_EQ(Stored("Languages/off"), "");
  EXPECT_TRUE(app->m_languages.extensions.empty());
  EXPECT_EQ(RowsAfterOpening(files.Write("d.py", "x = 1\n")), 1);
}

// The editor in the cell, as the user works it: Enter commits, a refused
// text is told once after the editor has closed, and the cell keeps its list.
TEST_F(LanguageListDlgTest, TypingARefusedTextInTheCellIsToldOnce) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  dialogs.Expect([this](QDialog& dialog) {
    dialog.show();
    QTableWidget* table = Table(dialog);
    const int row = RowOf(table, "sql");
    QTableWidgetItem* cell = table->item(row, CLanguageListDlg::kExtensionsColumn);
    const QString before = cell->text();
    table->setCurrentItem(cell);
    table->editItem(cell);
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    if (editor == nullptr) {
      ADD_FAILURE() << "no editor";
      return static_cast<int>(QDialog::Rejected);
    }
    const QPointer<QLineEdit> closed(editor);
    editor->selectAll();
    QTest::keyClicks(editor, ".sql");
    messages.ExpectOk();
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits through a queued call; the refusal then comes
    // through one more.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.texts(), QStringList({kDotMessage}));
    EXPECT_EQ(cell->text(), before);
    EXPECT_TRUE(closed.isNull() || !closed->isVisible());  // the editor is gone
    dialog.accept();
    return dialog.result();
  });
  TriggerAction(Commands(), "cmd33302");
  EXPECT_TRUE(app->m_languages.extensions.empty());
}

}  // namespace
}  // namespace quorvix::testing
