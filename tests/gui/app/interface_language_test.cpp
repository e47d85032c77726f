// The English interface: chosen by the settings or the desktop, it changes
// what is shown and never what is stored or exported.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>

#include "core/listfile/csv_export.h"
#include "core/text/cp932.h"
#include "gui/diff/diff_frame.h"
#include "gui/history/history_frame.h"
#include "gui/diff/diff_setup_dlg.h"
#include "gui/frame/language_list_dlg.h"
#include "gui/support/app_fixture.h"
#include "gui/widgets/list_view_ex.h"
#include "gui/widgets/result_list_model.h"
#include "platform/command_ids.h"
#include "platform/trigger_action.h"
#include "platform/ui_language.h"
#include "support/temp_dir.h"

namespace quorvix::testing {
namespace {

using namespace platform;

constexpr char kSource[] = "int a;\n// note\n";

// The titles come in menu bar order with their '&' kept, so a comparison checks the access keys as
// well as the words.
QStringList MenuTitles(CMainFrame& frame) {
  QStringList titles;
  for (QAction* menu : frame.menuBar()->actions()) titles << menu->text();
  return titles;
}

// The access keys of `captions` ("&File" gives 'f'), one per caption that has one.
QList<QChar> AccessKeys(const QStringList& captions) {
  // Captions without a key add nothing, so the result can be shorter than the input; callers
  // compare sizes to notice a missing key. The bound i + 1 keeps a trailing '&' from reading past
  // the end.
  QList<QChar> keys;
  for (const QString& caption : captions)
    for (qsizetype i = 0; i + 1 < caption.size(); ++i)
      if (caption[i] == '&' && caption[i + 1] != '&') {
        keys << caption[i + 1].toLower();
        break;
      }
  return keys;
}

// The access key of `text`: the character after a single '&', in lower
// case; none for "&&" (an ampersand shown) or no '&'.
QChar AccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return text[i + 1].toLower();
    // Steps over the second '&' of a pair, so it is not taken for the start of a key: "R&&D" gives
    // none, "R&&D &X" gives 'x'.
    ++i;
  }
  return {};
}

// Texts shown together (one menu, one dialog): none in the Japanese "(&X)"
// form, no access key on two of them.
void ExpectOwnAccessKeys(const QStringList& texts, const QString& where) {
  // Matches a key in parentheses such as "(&C)", the way Japanese captions carry it; "&Copy" does
  // not match.
  static const QRegularExpression japaneseForm(QStringLiteral(R"(\(&[^&]\))"));
  // Maps each key to the first text that used it, so a failure can name both texts that share it.
  QMap<QChar, QString> taken;
  for (const QString& text : texts) {
    EXPECT_FALSE(japaneseForm.match(text).hasMatch()) << (where + ": " + text).toStdString();
    const QChar key = AccessKey(text);
    if (key.isNull()) continue;
    EXPECT_FALSE(taken.contains(key))
        << (where + ": " + text + " and " + taken.value(key) + " share " + key).toStdString();
    taken.insert(key, text);
  }
}

// Every menu of a menu bar, and the bar's own titles.
void ExpectOwnAccessKeys(const QMenuBar& bar, const QString& where) {
  // Each menu's items form one group and the bar's titles another, so a key may be used both in
  // the bar and inside a menu. Every title is expected to own a menu, because menu() is used
  // without a null check.
  QStringList titles;
  for (QAction* title : bar.actions()) {
    titles << title->text();
    QStringList items;
    for (QAction* item : title->menu()->actions())
      if (!item->isSeparator()) items << item->text();
    ExpectOwnAccessKeys(items, where + " " + title->text());
  }
  ExpectOwnAccessKeys(titles, where);
}

// The buttons, labels and group titles of a dialog.
QStringList DialogTexts(const QDialog& dialog) {
  // findChildren searches the whole widget tree, so controls nested in group boxes are included,
  // and QAbstractButton covers check boxes and radio buttons too. Widgets with an empty text do no
  // harm, as they yield no access key.
  QStringList texts;
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
    texts << button->text();
  for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
  for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) texts << group->title();
  return texts;
}

class InterfaceLanguageTest : public AppFixture {};

TEST_F(InterfaceLanguageTest, EnglishMenusMessagesAndTitlesButJapaneseExport) {
  // The settings are written before Start(), so that the window is built with the language they
  // name.
  WriteSettings(
      "[Settings]\nLanguage=en\n[Target]\next=\"c,cpp,h,\"\nopext=\"pas,\"\n[Mode]\nlang=-1\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(MenuTitles(Frame()), QStringList({"&File", "Pro&ject", "&Target", "&View", "&Help"}));
  EXPECT_EQ(Commands().Action(kCmdOpenFolder)->text(), "Open &Folder...\tCtrl+Shift+O");
  EXPECT_EQ(Rows().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "File name");

  // The answer is set up before the call that shows the message, since the fixture fails on a
  // message nobody expected.
  messages.ExpectOk();
  app->OpenDocumentFile(files / "gone.cpp");
  EXPECT_EQ(messages.texts(), QStringList({"The file cannot be accessed."}));

  // The export keeps its Japanese header whatever the interface shows.
  app->OpenDocumentFile(files.Write("a.c", kSource));
  const std::string csv = files / "out.csv";
  fileDialogs.ExpectChoice(QString::fromStdString(csv));
  ASSERT_TRUE(Commands().Execute(kCmdSaveCsv));
  const std::string text = ReadWholeFile(csv);
  // rfind from position 0 tests for a prefix. The literal is split before "C" because C is a
  // hexadecimal digit and would otherwise be read as part of the \x83 escape.
  EXPECT_EQ(text.rfind("\x83t\x83@\x83"
                       "C\x83\x8b\x96\xbc,",
                       0),
            0u);  // "ファイル名," in code page 932
}

TEST_F(InterfaceLanguageTest, TheOtherLanguagesItemsAndDialogInEnglishWithKeysOfTheirOwn) {
  WriteSettings("[Settings]\nLanguage=en\n[Target]\next=\"c,\"\n");
  ASSERT_TRUE(Start());
  QStringList items;
  // Index 2 is "&Target", the third title in the menu bar.
  for (QAction* item : Frame().menuBar()->actions()[2]->menu()->actions())
    if (!item->isSeparator()) items << item->text();
  EXPECT_EQ(items, QStringList({"&C/C++/C#/Java Only", "&ObjectPascal Only", "&VBScript Only",
                                "&Automatic by Extension", "Measure Othe&r Languages Too",
                                "Lan&guage List...", "Standard C &Escapes"}));
  const QList<QChar> menuKeys = AccessKeys(items);
  // Comparing with the number of items proves two things at once: a missing key shortens the list
  // and a shared key shrinks the set, so either makes the sizes differ.
  EXPECT_EQ(QSet<QChar>(menuKeys.begin(), menuKeys.end()).size(), items.size());
  EXPECT_EQ(Commands().Action(kCmdLanguageList)->statusTip(),
            "Chooses the languages to measure and their extensions");

  // The handler is registered before the command that opens the dialog, and its checks run on the
  // open dialog. Returning Rejected closes it without accepting changes.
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
    // The number of keys is checked on its own, because captions that lost their key would still
    // leave the remaining ones distinct.
    EXPECT_EQ(keys.size(), 5);
    EXPECT_EQ(QSet<QChar>(keys.begin(), keys.end()).size(), keys.size());
    return static_cast<int>(QDialog::Rejected);
  });
  TriggerAction(Commands(), "cmd33302");
}

// English texts have English access keys ("&Totals of Selection...", not
// "Totals of Selection(&C)..."), none shared within a menu or a dialog.
TEST_F(InterfaceLanguageTest, EnglishAccessKeysAreEnglishAndNeverSharedInAMenuOrDialog) {
  WriteSettings("[Settings]\nLanguage=en\n[Target]\next=\"c,\"\nopext=\"pas,\"\n[Mode]\nlang=-1\n");
  ASSERT_TRUE(Start());
  ExpectOwnAccessKeys(*Frame().menuBar(), "main window");
  {
    // Both windows have their menus after construction alone, so no comparison has to be started.
    // The block destroys them before the commands below run.
    CDiffFrame diffFrame(&Frame());
    ExpectOwnAccessKeys(*diffFrame.menuBar(), "comparison window");
    CHistoryFrame historyFrame(&Frame());
    ExpectOwnAccessKeys(*historyFrame.menuBar(), "history window");
  }

  // Puts a row in the list for the select-all command, so the totals command has a selection to
  // work on.
  app->OpenDocumentFile(files.Write("a.c", kSource));
  ASSERT_TRUE(Commands().Execute(kCmdSelectAll));
  for (int command : {kCmdTotal, kCmdExtSettings, kCmdExcludeSettings, kCmdDiffCount,
                      kCmdHistoryChart, kCmdAbout}) {
    dialogs.Expect([](QDialog& dialog) {
      ExpectOwnAccessKeys(DialogTexts(dialog), dialog.windowTitle());
      return QDialog::Rejected;
    });
    // Refreshes the commands' state before each one is executed, as the file opened and the
    // selection made above may have changed it.
    Commands().UpdateAll();
    ASSERT_TRUE(Commands().Execute(command)) << command;
  }
  // The handler accepts whichever dialog appears, so this list is what proves that each command
  // opened its own, in the order of the loop.
  EXPECT_EQ(dialogs.titles(), QStringList({"Totals", "Set the file extensions to measure.",
                                           "Exclusions", "Difference Count", "History Chart",
                                           "About Quorvix"}));
}

// Counts in English texts take the singular for one: "1 file", "2 files".
TEST_F(InterfaceLanguageTest, EnglishCountsTakeTheirNumber) {
  WriteSettings("[Settings]\nLanguage=en\n[Target]\next=\"c,\"\n[Mode]\nlang=-1\n");
  ASSERT_TRUE(Start());
  // A pair that holds NUL bytes cannot be compared; the comparison names it,
  // then says how many files it compared.
  files.Write("old/one.c", std::string("a\0b\n", 4));
  // The length is given because a string built from the bare literal would stop at the NUL byte
  // and hold just "a".
  files.Write("new/one.c", std::string("a\0c\n", 4));
  files.Write("old/same.c", "int s;\n");
  files.Write("new/same.c", "int s;\n");
  // The files of the first round stay on disk, so the rounds add up: first one.c fails and same.c
  // is compared, then two.c and more.c join them, giving two of each.
  const struct {
    const char* binary;  // one more pair of each kind, or none
    const char* good;
    QString problems, status;
  } cases[] = {
      {nullptr, nullptr,
       "1 file could not be compared (unreadable or binary):", "Comparison finished. 1 file"},
      {"two.c", "more.c",
       "2 files could not be compared (unreadable or binary):", "Comparison finished. 2 files"},
  };
  for (const auto& c : cases) {
    if (c.binary != nullptr) {
      files.Write(std::string("old/") + c.binary, std::string("x\0y\n", 4));
      files.Write(std::string("new/") + c.binary, std::string("x\0z\n", 4));
      files.Write(std::string("old/") + c.good, "int m;\n");
      files.Write(std::string("new/") + c.good, "int m;\n");
    }
    CDiffFrame frame(&Frame());
    DiffSetup setup;
    setup.oldFolder = QString::fromStdString(files / "old");
    setup.newFolder = QString::fromStdString(files / "new");
    messages.ExpectOk();
    // The spy is connected before Start(), so it is already listening when the comparison ends.
    QSignalSpy finished(&frame, &CDiffFrame::finished);
    ASSERT_TRUE(frame.Start(setup, [] {
      DiffTargets targets;
      targets.cFamily = {"c"};
      return targets;
    }()));
    // Runs the event loop until the signal arrives, for at most 20 seconds; the fatal check stops
    // the test if it does not.
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_EQ(messages.texts().size(), 1);
    // Only the beginning is compared, as the names of the files follow it.
    EXPECT_TRUE(messages.texts().back().startsWith(c.problems))
        << messages.texts().back().toStdString();
    EXPECT_EQ(frame.findChild<QLabel*>(CDiffFrame::kMessageName)->text(), c.status);
    // Without this the second round would find two messages and fail the size check above.
    messages.Clear();
  }
}

// The comparison window in English: status words and column titles in
// English, every title whole in its column (widths stored under the
// Japanese titles too; a hidden column stays hidden), the totals with their
// number; what is exported stays Japanese.
TEST_F(InterfaceLanguageTest, TheComparisonWindowSpeaksEnglishWithTitlesThatFit) {
  // Stored column numbers start at 1 and header sections at 0, so column21=0 hides section 20,
  // while the 70 and 90 apply to sections 5 and 9.
  WriteSettings(
      "[Settings]\nLanguage=en\n[Target]\next=\"c,\"\n[Mode]\nlang=-1\n"
      "[DiffView]\ncolumn6=70\ncolumn10=90\ncolumn21=0\n");
  ASSERT_TRUE(Start());
  files.Write("old/one.c", "int a;\n");
  files.Write("new/one.c", "int b;\n");
  CDiffFrame frame(&Frame());
  DiffSetup setup;
  setup.oldFolder = QString::fromStdString(files / "old");
  setup.newFolder = QString::fromStdString(files / "new");
  QSignalSpy finished(&frame, &CDiffFrame::finished);
  DiffTargets targets;
  targets.cFamily = {"c"};
  ASSERT_TRUE(frame.Start(setup, targets));
  ASSERT_TRUE(finished.wait(20000));

  ASSERT_EQ(frame.list()->Rows().rowCount(), 1);
  EXPECT_EQ(frame.list()->Rows().Text(0, 1), "changed");
  EXPECT_EQ(frame.summary()->Rows().headerData(0, Qt::Horizontal).toString(), "Folder");
  EXPECT_TRUE(frame.findChild<QLabel*>(CDiffFrame::kTotalsName)->text().startsWith("1 file ("))
      << frame.findChild<QLabel*>(CDiffFrame::kTotalsName)->text().toStdString();
  EXPECT_EQ(frame.findChild<QCheckBox*>(CDiffFrame::kChangedOnlyName)->text(),
            "S&how changed files only");
  EXPECT_TRUE(frame.windowTitle().endsWith("(changed files only)"))
      << frame.windowTitle().toStdString();
  // Widening columns to fit English titles must not bring back one the user has hidden.
  EXPECT_EQ(frame.list()->horizontalHeader()->sectionSize(20), 0);
  for (CListViewEx* list : {frame.list(), frame.summary()}) {
    const QFontMetrics metrics = list->horizontalHeader()->fontMetrics();
    // The comparison yields 1 for the file list and 0 for the summary, so the file list's last
    // column is left out; a hidden column of width 0 could not pass the width check below.
    for (int column = 0; column < list->ColumnCount() - (list == frame.list()); ++column) {
      const QString title = list->Rows().headerData(column, Qt::Horizontal).toString();
      // Looks for a character outside ASCII, which would mean a title was left in Japanese.
      EXPECT_FALSE(title.contains(QRegularExpression(QStringLiteral("[^\\x{0}-\\x{7f}]"))))
          << title.toStdString();
      EXPECT_GT(list->horizontalHeader()->sectionSize(column), metrics.horizontalAdvance(title))
          << title.toStdString();
    }
  }
  // The status column also has to hold its longer word "unchanged", although this run shows only
  // "changed". It is measured in the list's own font, not the header's.
  EXPECT_GT(frame.list()->horizontalHeader()->sectionSize(1),
            frame.list()->fontMetrics().horizontalAdvance(QStringLiteral("unchanged")));

  // The CSV keeps the Japanese header and status.
  const std::string csv = files / "diff.csv";
  // The path is queued first, because OnSaveCsv() asks for it through the file dialog.
  fileDialogs.ExpectChoice(QString::fromStdString(csv));
  frame.OnSaveCsv();
  QFile file(QString::fromStdString(csv));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::string text;
  // The file is written in code page 932, so it is converted to UTF-8 before being searched for
  // Japanese text.
  ASSERT_TRUE(Cp932ToUtf8(file.readAll().toStdString(), &text));
  // The leading line break ties the match to the start of a row. The same row reads "changed" in
  // the window and 変更 in the file.
  EXPECT_NE(text.find("\r\none.c,変更,"), std::string::npos) << text;
}

TEST_F(InterfaceLanguageTest, DesktopLanguageDecidesUnlessTheSettingSaysOtherwise) {
  WriteUsualSettings();
  {
    // The hook lasts until the end of this block, so the next Start() sees the fixture's own
    // desktop language again.
    DesktopLanguageHook english({QStringLiteral("en-GB")});
    ASSERT_TRUE(Start());
    EXPECT_EQ(MenuTitles(Frame()).first(), "&File");
    // The first application is shut down and destroyed before another is started, so the language
    // is chosen afresh.
    app->ExitInstance();
    app.reset();
  }
  ASSERT_TRUE(Start());  // the fixture's desktop: Japanese
  EXPECT_EQ(MenuTitles(Frame()).first(), QStringLiteral("ﾌｧｲﾙ(&F)"));
  app->ExitInstance();
  app.reset();

  WriteSettings("[Settings]\nLanguage=ja\n[Target]\next=\"c,\"\n");
  // The desktop now asks for English while the settings say ja, and the Japanese title shows that
  // the setting wins.
  DesktopLanguageHook english({QStringLiteral("en-US")});
  ASSERT_TRUE(Start());
  EXPECT_EQ(MenuTitles(Frame()).first(), QStringLiteral("ﾌｧｲﾙ(&F)"));
}

}  // namespace
}  // namespace quorvix::testing
