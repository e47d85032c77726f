// The program as a user meets it: start-up with and without arguments, the
// first run, opening files and folders, the recent-file list, the commands'
// enabling and the analysis-target menu.
#include "gui/app/quorvix_app.h"

#include <sys/stat.h>

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <set>

#include "core/list/column_table.h"
#include "core/measure/dispatch.h"
#include "core/measure/folder_walk.h"
#include "gui/app/walk_progress.h"
#include "gui/frame/ext_setting_dlg.h"
#include "gui/support/app_fixture.h"
#include "gui/widgets/default_column_widths.h"
#include "platform/automation_registration.h"
#include "platform/command_ids.h"
#include "platform/recent_file_list.h"
#include "platform/settings_profile.h"
#include "platform/trigger_action.h"

namespace quorvix::testing {
namespace {

using namespace platform;

constexpr char kAccessMessage[] = "ファイルにアクセスできません。";
// Two lines: one of code, one comment. A = 3, B = 1, C = 1.
constexpr char kSource[] = "int a;\n// note\n";

class QuorvixAppTest : public AppFixture {};

TEST_F(QuorvixAppTest, FirstRunAsksForExtensionsBeforeTheWindowShows) {
  messages.ExpectOk();
  dialogs.Expect([this](QDialog& dialog) {
    EXPECT_NE(dynamic_cast<CExtSettingDlg*>(&dialog), nullptr);
    EXPECT_FALSE(app->mainFrame()->isVisible());
    return static_cast<int>(QDialog::Rejected);  // the user leaves the lists empty
  });
  ASSERT_TRUE(Start());
  EXPECT_EQ(messages.texts(), QStringList({"計測対象ファイルの拡張子を指定してください。"}));
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_EQ(Frame().windowTitle(), "Quorvi - Quorvix");
  EXPECT_EQ(View().CurrentColumnWidths(), ScaledDefaultColumnWidths(View().font()));
  EXPECT_EQ(Rows().rowCount(), 0);
  EXPECT_EQ(app->m_nLang, -1);
  EXPECT_TRUE(Checked(kCmdLangAuto));
  for (int id : {kCmdLangCFamily, kCmdLangObjectPascal, kCmdLangVbScript})
    EXPECT_FALSE(Checked(id)) << id;
}

TEST_F(QuorvixAppTest, OpeningFilesByExtensionAndMode) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  const std::string listed = files.Write("A.CPP", kSource);
  const std::string unlisted = files.Write("a.cs", kSource);
  const std::string pascal = files.Write("p.pas", "x := 1; { c }\n");

  ASSERT_NE(app->OpenDocumentFile(listed), nullptr);
  ASSERT_EQ(Rows().rowCount(), 1);
  RowTexts row = Rows().Texts(0);
  EXPECT_EQ(row[0], listed);
  EXPECT_EQ(row[1], "15");
  EXPECT_EQ(row[3], "3");
  EXPECT_EQ(row[4], "1");
  EXPECT_EQ(row[5], "1");
  EXPECT_EQ(row[6], "100.0");
  EXPECT_EQ(row[7], "33.3 ");
  EXPECT_EQ(Frame().windowTitle(), "A.CPP - Quorvix");
  EXPECT_EQ(app->m_bNewResult, 0);

  // The same file again: it is the document already, so no second row.
  app->OpenDocumentFile(listed);
  EXPECT_EQ(Rows().rowCount(), 1);

  // Not in any list: it becomes the document without a row.
  ASSERT_NE(app->OpenDocumentFile(unlisted), nullptr);
  EXPECT_EQ(Rows().rowCount(), 1);
  EXPECT_EQ(Frame().windowTitle(), "a.cs - Quorvix");
  EXPECT_EQ(app->recentFiles().entries().first(), QString::fromStdString(unlisted));

  app->OpenDocumentFile(pascal);
  ASSERT_EQ(Rows().rowCount(), 2);
  EXPECT_EQ(RowPath(1), pascal);

  // VBScript only: nothing is measured, but the files still open.
  messages.ExpectOk();
  TriggerAction(Commands(), "cmd32791");
  EXPECT_EQ(messages.texts().last(), "次期バージョンをご期待ください。選択し直してください。");
  EXPECT_TRUE(Checked(kCmdLangVbScript));
  EXPECT_FALSE(Checked(kCmdLangAuto));
  ASSERT_NE(app->OpenDocumentFile(listed), nullptr);
  EXPECT_EQ(Rows().rowCount(), 2);
  EXPECT_EQ(Frame().windowTitle(), "A.CPP - Quorvix");

  // ObjectPascal only: a listed C-family file is not measured.
  TriggerAction(Commands(), "cmd32790");
  EXPECT_EQ(app->m_nLang, 1);
  app->OpenDocumentFile(unlisted);
  app->OpenDocumentFile(listed);
  EXPECT_EQ(Rows().rowCount(), 2);
}

TEST_F(QuorvixAppTest, FolderRowsComeBreadthFirstAndAnUnreadableFileIsToldOnce) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  files.Write("tree/a.c", kSource);
  files.Write("tree/b.c", kSource);
  files.Write("tree/sub/c.c", kSource);
  files.Write("tree/sub/readme", "not measured\n");
  files.Write("tree/notes.txt", "not measured\n");
  // A pipe named like a source file cannot be measured (it is no regular file).
  ASSERT_EQ(::mkfifo((files / "tree/sub/pipe.c").c_str(), 0600), 0);

  messages.ExpectOk();
  EXPECT_EQ(app->OpenDocumentFile(files / "tree"), nullptr);
  EXPECT_EQ(messages.texts(), QStringList({kAccessMessage}));
  ASSERT_EQ(Rows().rowCount(), 3);
  EXPECT_EQ((std::set<std::string>{RowPath(0), RowPath(1)}),
            (std::set<std::string>{files / "tree/a.c", files / "tree/b.c"}));
  EXPECT_EQ(RowPath(2), files / "tree/sub/c.c");
  EXPECT_EQ(app->m_bNewResult, 0);

  // A folder that does not exist: nothing at all.
  EXPECT_EQ(app->OpenDocumentFile(files / "missing"), nullptr);
  EXPECT_EQ(Rows().rowCount(), 3);
}

// What opening the files of a walk one by one would leave: computed from the
// walk's own order, so the test holds for any file-system listing order.
struct SequentialEffects {
  std::vector<std::string> rows;
  std::string title;
  std::string lastPath;  // the measurement record's path: the last file walked
};
SequentialEffects ExpectedWalk(const std::string& folder, std::string document) {
  SequentialEffects effects;
  WalkFolder(folder, [&](const std::string& file) {
    effects.lastPath = file;
    const std::string_view extension = TakeExtension(file);
    if (extension.empty()) return true;  // taken for a folder: nothing happens
    if (file != document && extension == ".c") effects.rows.push_back(file);
    document = file;
    effects.title = file.substr(file.rfind('/') + 1) + " - Quorvix";
    return true;
  });
  return effects;
}

TEST_F(QuorvixAppTest, AWalkLeavesWhatOpeningItsFilesOneByOneWould) {
  WriteSettings("[Target]\next=\"c,\"\n");
  ASSERT_TRUE(Start());
  const std::string open = files.Write("tree/open.c", kSource);
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    files.Write("tree/d" + std::to_string(i % 3) + "/f" + n + (i % 4 == 0 ? ".txt" : ".c"),
                kSource);
  }
  files.Write("tree/d1/README", "no extension\n");
  ASSERT_NE(app->OpenDocumentFile(open), nullptr);
  ASSERT_EQ(Rows().rowCount(), 1);
  const SequentialEffects expected = ExpectedWalk(files / "tree", open);

  app->OpenDocumentFile(files / "tree");
  std::vector<std::string> rows;
  for (int i = 1; i < Rows().rowCount(); ++i) rows.push_back(RowPath(i));
  EXPECT_EQ(rows, expected.rows);
  EXPECT_EQ(Frame().windowTitle().toStdString(), expected.title);
  EXPECT_EQ(app->m_strPath, expected.lastPath);
  EXPECT_EQ(app->m_bNewResult, 0);
}

TEST_F(QuorvixAppTest, EscStopsAWalkAndOtherInputWaits) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  for (int i = 0; i < 50; ++i) files.Write("many/f" + std::to_string(i) + ".c", kSource);
  WalkProgress::SetTimings(0, 0);
  // Waiting before the walk starts: a shortcut (it would open a dialog) and
  // then Esc. Both arrive at the walk's first step.
  QCoreApplication::postEvent(&View(),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier));
  QCoreApplication::postEvent(&View(),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  app->OpenDocumentFile(files / "many");
  WalkProgress::SetTimings(-1, -1);
  EXPECT_GE(Rows().rowCount(), 1);
  EXPECT_LT(Rows().rowCount(), 50);
  EXPECT_TRUE(Frame().cancelButton()->isHidden());
  // After the walk the window takes input again.
  dialogs.ExpectReject();
  QTest::keyClick(&View(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(dialogs.titles().size(), 1);
}

TEST_F(QuorvixAppTest, RecentFilesKeepFourAndDropOneThatFailsToOpen) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Enabled(kCmdRecentFile1));  // the greyed placeholder
  EXPECT_EQ(Commands().Action(kCmdRecentFile1)->text(), "最新のﾌｧｲﾙ");
  std::vector<std::string> paths;
  for (const char* name : {"1.c", "2.c", "3.c", "4.c", "5.c"}) {
    paths.push_back(files.Write(name, kSource));
    app->OpenDocumentFile(paths.back());
  }
  ASSERT_EQ(app->recentFiles().entries().size(), 4);
  EXPECT_EQ(app->recentFiles().entries().first(), QString::fromStdString(paths[4]));
  EXPECT_EQ(app->recentFiles().entries().last(), QString::fromStdString(paths[1]));

  // Entry 2 is 4.c; once it is gone, choosing it tells so and drops it.
  ASSERT_EQ(::unlink(paths[3].c_str()), 0);
  messages.ExpectOk();
  TriggerAction(Commands(), "cmd57617");
  EXPECT_EQ(messages.texts(), QStringList({kAccessMessage}));
  EXPECT_EQ(app->recentFiles().entries(),
            QStringList({QString::fromStdString(paths[4]), QString::fromStdString(paths[2]),
                         QString::fromStdString(paths[1])}));
  EXPECT_EQ(Rows().rowCount(), 5);

  // Choosing an entry measures it again.
  TriggerAction(Commands(), "cmd57618");
  EXPECT_EQ(Rows().rowCount(), 6);
  EXPECT_EQ(RowPath(5), paths[1]);
}

TEST_F(QuorvixAppTest, CommandLineFileFolderAndMissingPath) {
  WriteUsualSettings();
  const std::string file = files.Write("one.cpp", kSource);
  files.Write("dir/x.h", kSource);
  files.Write("dir/y.h", kSource);
  {
    ASSERT_TRUE(Start({QString::fromStdString(file)}));
    ASSERT_EQ(Rows().rowCount(), 1);  // measured: the settings came first
    EXPECT_EQ(RowPath(0), file);
    EXPECT_EQ(Frame().windowTitle(), "one.cpp - Quorvix");
    app->ExitInstance();
  }
  {
    // A folder, then a file: both are opened, in order.
    ASSERT_TRUE(Start({QString::fromStdString(files / "dir"), QString::fromStdString(file)}));
    ASSERT_EQ(Rows().rowCount(), 3);  // the folder's rows stay
    EXPECT_EQ(RowPath(2), file);
    EXPECT_TRUE(Frame().isVisible());
    app->ExitInstance();
  }
  {
    messages.ExpectOk();
    ASSERT_TRUE(Start({QString::fromStdString(files / "gone.cpp")}));
    EXPECT_EQ(messages.texts().last(), kAccessMessage);
    EXPECT_EQ(Rows().rowCount(), 0);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().windowTitle(), "Quorvi - Quorvix");
  }
}

TEST_F(QuorvixAppTest, WorkspaceLaunchReadsTheWorkspaceAtEveryUpdateAndAddsNoRow) {
  WriteUsualSettings();
  const std::string source = files.Write("m.cpp", kSource);
  // Six blanks: the eleventh character is skipped, the path is whole. The
  // workspace does not exist, so every update tells so.
  const QString missing = QString::fromStdString(files / "ws.dsw");
  messages.ExpectOk();  // the update of the empty document
  ASSERT_TRUE(Start({"/vc50      " + missing}));
  EXPECT_EQ(app->m_nLaunchMode, 150);
  EXPECT_EQ(app->m_strWorkspacePath, missing.toStdString());
  messages.ExpectOk();
  app->OpenDocumentFile(source);
  EXPECT_EQ(Rows().rowCount(), 0);
  EXPECT_EQ(app->m_bNewResult, 0);
  EXPECT_EQ(messages.texts(), QStringList(2, "プロジェクトワークスペースにアクセスできません。"));
}

TEST_F(QuorvixAppTest, WorkspaceSwitchNeedsFiveBlanksAndSkipsTheEleventhCharacter) {
  WriteUsualSettings();
  files.Write("ws.dsw", "");
  const QString workspace = QString::fromStdString(files / "ws.dsw");
  {
    messages.ExpectOk();                             // the path without its "/" names no workspace
    ASSERT_TRUE(Start({"/VC50     " + workspace}));  // five blanks: "/" is lost
    EXPECT_EQ(app->m_nLaunchMode, 150);
    EXPECT_EQ(app->m_strWorkspacePath, workspace.mid(1).toStdString());
    app->ExitInstance();
  }
  {
    // One blank (the shell split it): no switch, and the path is opened.
    ASSERT_TRUE(Start({"/VC50", workspace}));
    EXPECT_EQ(app->m_nLaunchMode, 1);
    EXPECT_EQ(Frame().windowTitle(), "ws.dsw - Quorvix");
  }
}

TEST_F(QuorvixAppTest, FrameAndApplicationCommandsAreAlwaysAvailable) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  const std::vector<int> enabled = {kCmdFileOpen,    kCmdExtSettings,   kCmdLangCFamily,
                                    kCmdLangAuto,    kCmdLangVbScript,  kCmdLangObjectPascal,
                                    kCmdViewToolBar, kCmdViewStatusBar, kCmdAbout,
                                    kCmdExit,        kCmdOpenList,      kCmdOpenListRecount};
  for (int id : enabled) EXPECT_TRUE(Enabled(id)) << id;
  app->OpenDocumentFile(files.Write("r.c", kSource));
  for (int id : enabled) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_TRUE(Checked(kCmdViewToolBar));
  TriggerAction(Commands(), "cmd59392");
  EXPECT_TRUE(Frame().toolBar()->isHidden());
  EXPECT_FALSE(Checked(kCmdViewToolBar));
}

TEST_F(QuorvixAppTest, AcceleratorsRunEnabledCommandsOnly) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  dialogs.ExpectReject();
  QTest::keyClick(&View(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(dialogs.titles().size(), 1);
  // Ctrl+D and Ctrl+C: delete-all needs rows, the total a selection.
  QTest::keyClick(&View(), Qt::Key_D, Qt::ControlModifier);
  QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(dialogs.titles().size(), 1);
  app->OpenDocumentFile(files.Write("r.c", kSource));
  messages.Expect(MessageAnswer::kCancel);
  QTest::keyClick(&View(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(messages.texts(), QStringList({"表示項目すべて削除します。よろしいですか？"}));
}

TEST_F(QuorvixAppTest, ExtensionSettingsCommandEditsTheListsUsedForTheNextFile) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  const std::string java = files.Write("Main.java", "class A {}\n");
  app->OpenDocumentFile(java);
  EXPECT_EQ(Rows().rowCount(), 0);
  dialogs.Expect([](QDialog& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>(CExtSettingDlg::kExtEditName);
    auto* toggle = dialog.findChild<QPushButton*>(CExtSettingDlg::kToggleButtonName);
    edit->setText("java");
    toggle->click();
    dialog.accept();
    return dialog.result();
  });
  TriggerAction(Commands(), "cmd57600");
  EXPECT_EQ(*app->m_pExt, (ExtList{"c", "cpp", "h", "java"}));
  app->OpenDocumentFile(files.Write("Other.java", "class B {}\n"));
  EXPECT_EQ(Rows().rowCount(), 1);
}

TEST_F(QuorvixAppTest, FilesDroppedOnTheListOpenInTheOrderGiven) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  const std::string second = files.Write("z.c", kSource);
  const std::string first = files.Write("a.c", kSource);
  files.Write("more/m.c", kSource);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(second)),
                QUrl::fromLocalFile(QString::fromStdString(first)),
                QUrl::fromLocalFile(QString::fromStdString(files / "more"))});
  QWidget* target = View().viewport();
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  EXPECT_TRUE(drop.isAccepted());
  QCoreApplication::processEvents();
  ASSERT_EQ(Rows().rowCount(), 3);
  EXPECT_EQ(RowPath(0), second);
  EXPECT_EQ(RowPath(1), first);
  EXPECT_EQ(RowPath(2), files / "more/m.c");
}

TEST_F(QuorvixAppTest, SettingsThatCannotBeWrittenAtExitAreToldOnce) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  // A file where the settings folder should be: not even root can write.
  const QString folder = QFileInfo(SettingsFile()).path();
  ASSERT_TRUE(QDir(folder).removeRecursively());
  QFile blocker(folder);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  messages.ExpectOk();
  app->ExitInstance();
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith("設定を保存できませんでした。\n"))
      << messages.texts()[0].toStdString();
  EXPECT_TRUE(messages.texts()[0].endsWith("Quorvix.conf"));
}

TEST_F(QuorvixAppTest, AutomationRecordAndAutomationStart) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  app->ExitInstance();
  {
    SettingsProfile store;
    EXPECT_TRUE(IsAutomationRegistered(store));
  }
  // An automation start makes no window and waits to be told to quit.
  ASSERT_TRUE(Start({"-Embedding"}));
  EXPECT_EQ(app->mainFrame(), nullptr);
  app->ExitInstance();
  // The unregister switch removes the record and ends the program.
  EXPECT_FALSE(Start({"/Unregserver"}));
  EXPECT_EQ(app->mainFrame(), nullptr);
  EXPECT_EQ(app->ExitInstance(), 0);
  SettingsProfile store;
  EXPECT_FALSE(IsAutomationRegistered(store));
}

}  // namespace
}  // namespace quorvix::testing
