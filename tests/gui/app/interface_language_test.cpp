// The English interface: chosen by the settings or the desktop, it changes
// what is shown and never what is stored or exported.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

#include "core/listfile/csv_export.h"
#include "gui/frame/language_list_dlg.h"
#include "gui/support/app_fixture.h"
#include "platform/command_ids.h"
#include "platform/trigger_action.h"
#include "platform/ui_language.h"
#include "support/temp_dir.h"

namespace quorvix::testing {
namespace {

using namespace platform;

constexpr char kSource[] = "int a;\n// note\n";

QStringList MenuTitles(CMainFrame& frame) {
  QStringList titles;
  for (QAction* menu : frame.menuBar()->actions()) titles << menu->text();
  return titles;
}

// The access keys of `captions` ("&File" gives 'f'), one per caption that has one.
QList<QChar> AccessKeys(const QStringList& captions) {
  QList<QChar> keys;
  for (const QString& caption : captions)
    for (qsizetype i = 0; i + 1 < caption.size(); ++i)
      if (caption[i] == '&' && caption[i + 1] != '&') {
        keys << caption[i + 1].toLower();
        break;
      }
  return keys;
}

class InterfaceLanguageTest : public AppFixture {};

TEST_F(InterfaceLanguageTest, EnglishMenusMessagesAndTitlesButJapaneseExport) {
  WriteSettings(
      "[Settings]\nLanguage=en\n[Target]\next=\"c,cpp,h,\"\nopext=\"pas,\"\n[Mode]\nlang=-1\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(MenuTitles(Frame()), QStringList({"&File", "Pro&ject", "&Target", "&View", "&Help"}));
  EXPECT_EQ(Commands().Action(kCmdOpenFolder)->text(), "Open &Folder...\tCtrl+Shift+O");
  EXPECT_EQ(Rows().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "File name");

  messages.ExpectOk();
  app->OpenDocumentFile(files / "gone.cpp");
  EXPECT_EQ(messages.texts(), QStringList({"The file cannot be accessed."}));

  // The export keeps its Japanese header whatever the interface shows.
  app->OpenDocumentFile(files.Write("a.c", kSource));
  const std::string csv = files / "out.csv";
  fileDialogs.ExpectChoice(QString::fromStdString(csv));
  ASSERT_TRUE(Commands().Execute(kCmdSaveCsv));
  const std::string text = ReadWholeFile(csv);
  EXPECT_EQ(text.rfind("\x83t\x83@\x83"
                       "C\x83\x8b\x96\xbc,",
                       0),
            0u);  // "ファイル名," in code page 932
}

TEST_F(InterfaceLanguageTest, TheOtherLanguagesItemsAndDialogInEnglishWithKeysOfTheirOwn) {
  WriteSettings("[Settings]\nLanguage=en\n[Target]\next=\"c,\"\n");
  ASSERT_TRUE(Start());
  QStringList items;
  for (QAction* item : Frame().menuBar()->actions()[2]->menu()->actions())
    if (!item->isSeparator()) items << item->text();
  EXPECT_EQ(items, QStringList({"&C/C++/C#/Java Only", "&ObjectPascal Only", "&VBScript Only",
                                "&Automatic by Extension", "Measure Othe&r Languages Too",
                                "Lan&guage List...", "Standard C &Escapes"}));
  const QList<QChar> menuKeys = AccessKeys(items);
  EXPECT_EQ(QSet<QChar>(menuKeys.begin(), menuKeys.end()).size(), items.size());
  EXPECT_EQ(Commands().Action(kCmdLanguageList)->statusTip(),
            "Chooses the languages to measure and their extensions");

  dialogs.Expect([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Language List");
    auto* table = dialog.findChild<QTableWidget*>(CLanguageListDlg::kTableName);
    EXPECT_EQ(table->horizontalHeaderItem(CLanguageListDlg::kExtensionsColumn)->text(),
              "Extensions");
    QStringList captions;
    for (auto* box : dialog.findChildren<QCheckBox*>()) captions << box->text();
    for (auto* label : dialog.findChildren<QLabel*>()) captions << label->text();
    for (auto* button : dialog.findChildren<QPushButton*>()) captions << button->text();
    EXPECT_TRUE(captions.contains("Measure Othe&r Languages Too"));
    EXPECT_TRUE(captions.contains("&Default Extensions"));
    const QList<QChar> keys = AccessKeys(captions);
    EXPECT_EQ(keys.size(), 5);
    EXPECT_EQ(QSet<QChar>(keys.begin(), keys.end()).size(), keys.size());
    return static_cast<int>(QDialog::Rejected);
  });
  TriggerAction(Commands(), "cmd33302");
}

TEST_F(InterfaceLanguageTest, DesktopLanguageDecidesUnlessTheSettingSaysOtherwise) {
  WriteUsualSettings();
  {
    DesktopLanguageHook english({QStringLiteral("en-GB")});
    ASSERT_TRUE(Start());
    EXPECT_EQ(MenuTitles(Frame()).first(), "&File");
    app->ExitInstance();
    app.reset();
  }
  ASSERT_TRUE(Start());  // the fixture's desktop: Japanese
  EXPECT_EQ(MenuTitles(Frame()).first(), QStringLiteral("ﾌｧｲﾙ(&F)"));
  app->ExitInstance();
  app.reset();

  WriteSettings("[Settings]\nLanguage=ja\n[Target]\next=\"c,\"\n");
  DesktopLanguageHook english({QStringLiteral("en-US")});
  ASSERT_TRUE(Start());
  EXPECT_EQ(MenuTitles(Frame()).first(), QStringLiteral("ﾌｧｲﾙ(&F)"));
}

}  // namespace
}  // namespace quorvix::testing
