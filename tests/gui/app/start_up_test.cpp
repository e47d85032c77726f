// Start-up with paths on the command line, the folder chooser, and the end
// of a walk on a termination signal.
#include <signal.h>
#include <unistd.h>

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/app/walk_progress.h"
#include "gui/support/app_fixture.h"
#include "platform/command_ids.h"
#include "platform/print_dialog.h"
#include "platform/termination_signals.h"

namespace quorvix::testing {
namespace {

using namespace platform;

constexpr char kSource[] = "int a;\n// note\n";

// Records, in order, which of the watched widgets were shown.
class ShowRecorder : public QObject {
 public:
  std::vector<std::string> shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      const QString name = watched->objectName();
      if (name == QLatin1String("mainFrame") ||
          name == QLatin1String(CMainFrame::kCancelButtonName))
        shown.push_back(name.toStdString());
    }
    return false;
  }
};

class StartUpTest : public AppFixture {
 protected:
  void TearDown() override {
    WalkProgress::SetTimings(-1, -1);
    AppFixture::TearDown();
  }
};

// The window is there first; the folder is then walked in it, with the
// progress and its stop button on the status bar, and its rows stay.
TEST_F(StartUpTest, CommandLineFolderIsWalkedInTheShownWindow) {
  WriteUsualSettings();
  for (int i = 0; i < 5; ++i) files.Write("tree/f" + std::to_string(i) + ".c", kSource);
  WalkProgress::SetTimings(0, 0);
  ShowRecorder recorder;
  qApp->installEventFilter(&recorder);
  const bool started = Start({QString::fromStdString(files / "tree")});
  qApp->removeEventFilter(&recorder);
  ASSERT_TRUE(started);
  EXPECT_EQ(recorder.shown, (std::vector<std::string>{"mainFrame", "cancelButton"}));
  EXPECT_EQ(Rows().rowCount(), 5);
  EXPECT_TRUE(Frame().cancelButton()->isHidden());  // the walk is over
}

TEST_F(StartUpTest, OpenFolderWalksTheChosenFolderWhateverItsName) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  files.Write("src.d/a.c", kSource);
  files.Write("src.d/sub/b.h", kSource);
  files.Write("src.d/notes.txt", "x");
  fileDialogs.ExpectChoice(QString::fromStdString(files / "src.d"));
  ASSERT_TRUE(Commands().Execute(kCmdOpenFolder));
  ASSERT_EQ(fileDialogs.shown().size(), 1u);
  EXPECT_EQ(fileDialogs.shown()[0].kind, FileDialogKind::kFolder);
  EXPECT_EQ(fileDialogs.shown()[0].title, QStringLiteral("フォルダを開く"));
  ASSERT_EQ(Rows().rowCount(), 2);
  EXPECT_EQ(RowPath(0), files / "src.d/a.c");
  EXPECT_EQ(RowPath(1), files / "src.d/sub/b.h");

  fileDialogs.ExpectCancel();
  ASSERT_TRUE(Commands().Execute(kCmdOpenFolder));
  EXPECT_EQ(Rows().rowCount(), 2);
}

TEST_F(StartUpTest, OpenFolderIsInTheFileMenuAfterOpenWithItsKey) {
  WriteUsualSettings();
  ASSERT_TRUE(Start());
  QAction* open = Commands().Action(kCmdFileOpen);
  QAction* folder = Commands().Action(kCmdOpenFolder);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->text(), QStringLiteral("フォルダを開く(&D)...\tCtrl+Shift+O"));
  EXPECT_TRUE(Enabled(kCmdOpenFolder));
  const QList<QAction*> fileMenu = Frame().menuBar()->actions().first()->menu()->actions();
  const qsizetype at = fileMenu.indexOf(open);
  ASSERT_GE(at, 0);
  EXPECT_EQ(fileMenu.value(at + 1), folder);
  // Ctrl+Shift+O runs it.
  Frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  fileDialogs.ExpectCancel();
  QTest::keyClick(&View(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(fileDialogs.shown().size(), 1u);
}

// SIGTERM while the start-up walks a folder ends the walk at once and tells
// the caller to end the program. The signal touches the whole process, so
// it runs in a child process.
TEST_F(StartUpTest, TerminationSignalEndsTheStartUpWalk) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WriteUsualSettings();
  for (int i = 0; i < 200; ++i) files.Write("big/f" + std::to_string(i) + ".c", kSource);
  EXPECT_EXIT(
      {
        if (!QuitOnTerminationSignals()) _exit(10);
        WalkProgress::SetTimings(0, 0);
        QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
        const bool started = Start({QString::fromStdString(files / "big")});
        if (started) _exit(11);
        if (!TerminationRequested()) _exit(12);
        if (Rows().rowCount() >= 200) _exit(13);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The same signal during the re-measurement of a saved list and during a
// print job: each ends at once (the print file is not left half written).
TEST_F(StartUpTest, TerminationSignalEndsARecountAndAPrintJob) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WriteUsualSettings();
  for (int i = 0; i < 300; ++i) files.Write("many/f" + std::to_string(i) + ".c", kSource);
  const std::string list = files / "many.qvl";
  const std::string pdf = files / "out.pdf";
  EXPECT_EXIT(
      {
        if (!QuitOnTerminationSignals() || !Start()) _exit(10);
        app->OpenDocumentFile(files / "many");
        if (Rows().rowCount() != 300) _exit(11);
        fileDialogs.ExpectChoice(QString::fromStdString(list));
        if (!Commands().Execute(kCmdSaveList)) _exit(12);
        Rows().Clear();
        WalkProgress::SetTimings(0, 0);
        QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
        fileDialogs.ExpectChoice(QString::fromStdString(list));
        Commands().Execute(kCmdOpenListRecount);
        if (!TerminationRequested()) _exit(13);
        if (Rows().rowCount() >= 300) _exit(14);
        // Already asked to end: a print job stops before its first page.
        Rows().AppendRows(std::vector<RowTexts>(600, Rows().Texts(0)));
        PrintDialogHook print(FailTest());
        print.SetPrintFile(QString::fromStdString(pdf));
        print.Expect(true);
        Commands().Execute(kCmdPrintList);
        if (std::filesystem::exists(pdf)) _exit(15);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quorvix::testing
