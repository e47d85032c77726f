#include "gui/diff/diff_frame.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <string>
#include <vector>

#include "core/diff/diff_columns.h"
#include "core/text/cp932.h"
#include "gui/diff/diff_setup_dlg.h"
#include "gui/widgets/list_view_ex.h"
#include "gui/widgets/result_list_model.h"
#include "platform/command_ids.h"
#include "platform/print_dialog.h"
#include "platform/trigger_action.h"
#include "gui/support/app_fixture.h"

namespace quorvix::testing {
namespace {

class DiffFrameTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // old -> new: one file added, one deleted, one changed, one the same;
    // a file of no measured extension takes no part.
    files.Write("old/same.c", "int s;\n\n");
    files.Write("old/changed.c", "int a;\n// c\nint b;\n");
    files.Write("old/gone.c", "int g;\n");
    files.Write("old/notes.txt", "x\n");
    files.Write("new/same.c", "int s;\n\n");
    files.Write("new/changed.c", "int a;\n// c\nint b2;\nint c;\n");
    files.Write("new/added.c", "// new\nint n;\n");
    WriteUsualSettings();
    ASSERT_TRUE(Start());
  }
  void TearDown() override {
    for (CDiffFrame* frame : Frame().findChildren<CDiffFrame*>()) delete frame;
    AppFixture::TearDown();
  }

  // Answers the comparison dialog with the two folders (and the blank
  // option), as a user fills it in.
  void ExpectFolders(const std::string& oldFolder, const std::string& newFolder,
                     bool ignoreSpace = false) {
    dialogs.Expect([=](QDialog& dialog) {
      dialog.findChild<QRadioButton*>(CDiffSetupDlg::kFoldersButtonName)->setChecked(true);
      dialog.findChild<QLineEdit*>(CDiffSetupDlg::kOldFolderName)
          ->setText(QString::fromStdString(oldFolder));
      dialog.findChild<QLineEdit*>(CDiffSetupDlg::kNewFolderName)
          ->setText(QString::fromStdString(newFolder));
      dialog.findChild<QCheckBox*>(CDiffSetupDlg::kIgnoreSpaceName)->setChecked(ignoreSpace);
      dialog.accept();
      return dialog.result();
    });
  }

  // Runs the command and waits for its window's comparison to end.
  CDiffFrame* RunComparison() {
    TriggerAction(Commands(), QStringLiteral("cmd%1").arg(platform::kCmdDiffCount));
    const QList<CDiffFrame*> frames = Frame().findChildren<CDiffFrame*>();
    if (frames.isEmpty()) return nullptr;
    CDiffFrame* frame = frames.last();
    if (frame->IsRunning()) {
      QSignalSpy finished(frame, &CDiffFrame::finished);
      EXPECT_TRUE(finished.wait(20000));
    }
    return frame;
  }

  static std::vector<std::string> RowTexts(const CDiffFrame& frame, int row) {
    std::vector<std::string> texts;
    const ResultListModel& rows = frame.list()->Rows();
    for (int column = 0; column < rows.columnCount(); ++column)
      texts.emplace_back(rows.Text(row, column));
    return texts;
  }
};

TEST_F(DiffFrameTest, ComparesTwoFoldersIntoItsOwnListWithTotalsAndCsv) {
  ExpectFolders(files / "old", files / "new");
  CDiffFrame* frame = RunComparison();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(frame->IsRunning());

  // Path order; per class added, changed, deleted, unchanged; reclassified;
  // old A, B, C; new A, B, C (A counts the empty line after the last line
  // feed, as a snapshot count does).
  const std::vector<std::vector<std::string>> expected = {
      {"added.c", "新規", "1", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0",
       "", "", "", "3", "1", "1"},
      {"changed.c", "変更", "1", "1", "0", "1", "0", "0", "0", "1", "0", "0", "0", "0", "0",
       "4", "2", "1", "5", "3", "1"},
      {"gone.c", "削除", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
       "2", "1", "0", "", "", ""},
      {"same.c", "同一", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "1", "0",
       "3", "1", "0", "3", "1", "0"},
  };
  ASSERT_EQ(frame->list()->Rows().rowCount(), 4);
  EXPECT_EQ(frame->list()->ColumnCount(), 21);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(RowTexts(*frame, row), expected[row]) << row;
  EXPECT_EQ(frame->list()->Rows().headerData(1, Qt::Horizontal).toString(), "状態");

  EXPECT_EQ(frame->totals().files, 4);
  EXPECT_EQ(frame->totals().counts[LineClass::kEffective],
            (ClassDelta{.added = 2, .changed = 1, .deleted = 1, .unchanged = 2}));
  const QString totals = frame->findChild<QLabel*>(CDiffFrame::kTotalsName)->text();
  EXPECT_TRUE(totals.startsWith("ファイル 4（新規 1 / 削除 1 / 変更 1 / 同一 1）")) << totals.toStdString();
  EXPECT_TRUE(totals.contains("有効ステップ 追加 2 変更 1 削除 1")) << totals.toStdString();

  // The CSV export: code page 932, CR LF, the Japanese header.
  const std::string csv = files / "diff.csv";
  fileDialogs.ExpectChoice(QString::fromStdString(csv));
  frame->OnSaveCsv();
  QFile file(QString::fromStdString(csv));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::string text;
  ASSERT_TRUE(Cp932ToUtf8(file.readAll().toStdString(), &text));
  std::string wanted = DiffCsvHeaderLine() + "\r\n";
  for (const auto& row : expected) {
    for (size_t i = 0; i < row.size(); ++i) wanted += (i ? "," : "") + row[i];
    wanted += "\r\n";
  }
  EXPECT_EQ(text, wanted);
}

TEST_F(DiffFrameTest, ItsColumnWidthsAndTheQuestionAreRememberedApartFromTheMainList) {
  ExpectFolders(files / "old", files / "new", true);
  CDiffFrame* frame = RunComparison();
  ASSERT_NE(frame, nullptr);
  const ColumnWidths mainWidths = View().CurrentColumnWidths();
  std::vector<int32_t> widths = frame->list()->ColumnWidthList();
  widths[1] = 123;
  frame->list()->ApplyColumnWidths(widths);
  delete frame;
  EXPECT_EQ(View().CurrentColumnWidths(), mainWidths);
  EXPECT_EQ(QSettings().value("DiffView/column2").toInt(), 123);

  // The next question proposes the last answer.
  dialogs.Expect([&](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>(CDiffSetupDlg::kOldFolderName)->text().toStdString(),
              files / "old");
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(CDiffSetupDlg::kIgnoreSpaceName)->isChecked());
    dialog.accept();
    return dialog.result();
  });
  frame = RunComparison();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->list()->ColumnWidthList()[1], 123);
}

TEST_F(DiffFrameTest, PrintsItsRowsAndStopsOnCancelOrClose) {
  ExpectFolders(files / "old", files / "new");
  CDiffFrame* frame = RunComparison();
  ASSERT_NE(frame, nullptr);
  const std::string pdf = files / "diff.pdf";
  {
    platform::PrintDialogHook printing(FailTest());
    printing.Expect(true);
    printing.SetPrintFile(QString::fromStdString(pdf));
    frame->OnPrint();
  }
  QFile printed(QString::fromStdString(pdf));
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(printed.read(5) == "%PDF-");
  printed.close();
  QFile::remove(printed.fileName());
  {
    // The preview's print button prints through the print dialog.
    platform::PrintDialogHook printing(FailTest());
    printing.PressPrintInPreview();
    printing.Expect(true);
    printing.SetPrintFile(QString::fromStdString(pdf));
    frame->OnPrintPreview();
    EXPECT_EQ(printing.previewsShown(), 1);
    EXPECT_EQ(printing.dialogsShown(), 1);
  }
  EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
  delete frame;

  // Many files: 中止 right after the start ends the run early, keeps the
  // rows so far and says so; closing a window that still runs waits for
  // nothing it has not stopped.
  for (int i = 0; i < 3000; ++i) {
    std::string name = "many/f";
    name += std::to_string(i);
    name += ".c";
    files.Write(name, "int x;\n");
  }
  ExpectFolders(files / "many", files / "new");
  TriggerAction(Commands(), QStringLiteral("cmd%1").arg(platform::kCmdDiffCount));
  frame = Frame().findChildren<CDiffFrame*>().last();
  QSignalSpy finished(frame, &CDiffFrame::finished);
  frame->Cancel();
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_FALSE(frame->IsRunning());
  EXPECT_LT(frame->list()->Rows().rowCount(), 3002);
  const QString message = frame->findChild<QLabel*>(CDiffFrame::kMessageName)->text();
  EXPECT_TRUE(message.startsWith("比較を中止しました")) << message.toStdString();
  delete frame;

  ExpectFolders(files / "many", files / "new");
  TriggerAction(Commands(), QStringLiteral("cmd%1").arg(platform::kCmdDiffCount));
  frame = Frame().findChildren<CDiffFrame*>().last();
  EXPECT_TRUE(frame->IsRunning());
  frame->close();  // deletes itself once the event loop runs
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Frame().findChildren<CDiffFrame*>().isEmpty());
}

TEST_F(DiffFrameTest, AnIncompleteOrWrongQuestionOpensNoWindow) {
  // Missing folder: said, and the dialog stays until it is complete or
  // cancelled.
  messages.ExpectOk(2);
  dialogs.Expect([&](QDialog& dialog) {
    dialog.findChild<QRadioButton*>(CDiffSetupDlg::kFoldersButtonName)->setChecked(true);
    dialog.findChild<QLineEdit*>(CDiffSetupDlg::kOldFolderName)
        ->setText(QString::fromStdString(files / "old"));
    dialog.findChild<QLineEdit*>(CDiffSetupDlg::kNewFolderName)->clear();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.findChild<QLineEdit*>(CDiffSetupDlg::kNewFolderName)
        ->setText(QString::fromStdString(files / "no such folder"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.reject();
    return dialog.result();
  });
  EXPECT_EQ(RunComparison(), nullptr);
  ASSERT_EQ(messages.texts().size(), 2);
  EXPECT_EQ(messages.texts()[0], "比べる2つのフォルダを指定してください。");
  EXPECT_TRUE(messages.texts()[1].startsWith("フォルダが見つかりません。")) << messages.texts()[1].toStdString();

  // A folder that is no repository: said, and no window.
  messages.Clear();
  messages.ExpectOk();
  dialogs.Expect([&](QDialog& dialog) {
    dialog.findChild<QRadioButton*>(CDiffSetupDlg::kGitButtonName)->setChecked(true);
    dialog.findChild<QLineEdit*>(CDiffSetupDlg::kRepositoryName)
        ->setText(QString::fromStdString(files / "old"));
    dialog.findChild<QLineEdit*>(CDiffSetupDlg::kOldRevisionName)->setText("HEAD");
    dialog.accept();
    return dialog.result();
  });
  EXPECT_EQ(RunComparison(), nullptr);
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].contains("を開けません。")) << messages.texts()[0].toStdString();
}

}  // namespace
}  // namespace quorvix::testing
