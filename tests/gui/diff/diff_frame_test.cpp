#include "gui/diff/diff_frame.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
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

// The CSV file at `path`, decoded.
std::string ReadCsv(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return "(unreadable)";
  std::string text;
  if (!Cp932ToUtf8(file.readAll().toStdString(), &text)) return "(not code page 932)";
  return text;
}

std::string CsvLines(const std::vector<std::vector<std::string>>& rows) {
  std::string text = DiffCsvHeaderLine() + "\r\n";
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) text += (i ? "," : "") + row[i];
    text += "\r\n";
  }
  return text;
}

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
  const std::vector<std::vector<std::string>> changed(expected.begin(), expected.end() - 1);
  EXPECT_EQ(frame->list()->ColumnCount(), 21);
  EXPECT_EQ(frame->list()->Rows().headerData(1, Qt::Horizontal).toString(), "状態");

  // At first the list shows the files that changed, and says so; the
  // totals count every file.
  const std::string csv = files / "diff.csv";
  struct Case {
    bool changedOnly;
    const std::vector<std::vector<std::string>>* rows;
  };
  for (const Case& c : {Case{true, &changed}, Case{false, &expected}}) {
    SCOPED_TRACE(c.changedOnly);
    frame->SetChangedOnly(c.changedOnly);
    EXPECT_EQ(frame->findChild<QCheckBox*>(CDiffFrame::kChangedOnlyName)->isChecked(),
              c.changedOnly);
    EXPECT_EQ(frame->windowTitle().endsWith("（変更のあるファイルのみ）"), c.changedOnly)
        << frame->windowTitle().toStdString();
    ASSERT_EQ(frame->list()->Rows().rowCount(), static_cast<int>(c.rows->size()));
    for (int row = 0; row < frame->list()->Rows().rowCount(); ++row)
      EXPECT_EQ(RowTexts(*frame, row), (*c.rows)[static_cast<size_t>(row)]) << row;

    // The CSV export holds what is shown (code page 932, CR LF, the
    // Japanese header), and its dialog says which rows.
    fileDialogs.ExpectChoice(QString::fromStdString(csv));
    frame->OnSaveCsv();
    EXPECT_EQ(fileDialogs.shown().back().title.endsWith("（変更のあるファイルのみ）"),
              c.changedOnly);
    EXPECT_EQ(ReadCsv(csv), CsvLines(*c.rows));
  }

  EXPECT_EQ(frame->totals().files, 4);
  EXPECT_EQ(frame->totals().counts[LineClass::kEffective],
            (ClassDelta{.added = 2, .changed = 1, .deleted = 1, .unchanged = 2}));
  const QString totals = frame->findChild<QLabel*>(CDiffFrame::kTotalsName)->text();
  EXPECT_TRUE(totals.startsWith("4 ファイル（新規 1 / 削除 1 / 変更 1 / 移動 0 / 同一 1）"))
      << totals.toStdString();
  EXPECT_TRUE(totals.contains("有効ステップ 追加 2 変更 1 削除 1")) << totals.toStdString();
}

// Renamed files are one row each, "old → new" with status 移動; the summary
// pane sums the files by folder of the first level, every file whatever the
// list shows; what the main window's exclusion settings leave out takes no
// part on either side.
TEST_F(DiffFrameTest, ShowsRenamesSumsByFolderAndLeavesOutWhatTheWindowExcludes) {
  // Renamed with the same bytes, renamed and edited, unchanged, added; and
  // left out on both sides by a folder name and by a pattern.
  const std::string body = "int one;\nint two;\nint three;\nint four;\nint five;\n";
  files.Write("r1/src/core/engine.c", body);
  files.Write("r2/src/core/motor.c", body);
  files.Write("r1/src/ui.c", body + "int six;\n");
  files.Write("r2/src/view.c", body + "int seven;\n");
  files.Write("r1/top.c", "int t;\n");
  files.Write("r2/top.c", "int t;\n");
  files.Write("r2/doc/example.c", "// e\n");
  files.Write("r1/vendor/lib.c", "int v;\n");
  files.Write("r2/vendor/lib.c", "int v;\nint w;\n");
  files.Write("r2/src/gen.c", "int g;\n");
  app->m_exclusion.folderNames = {"vendor"};
  app->m_exclusion.patterns = {"gen.c"};

  ExpectFolders(files / "r1", files / "r2");
  CDiffFrame* frame = RunComparison();
  ASSERT_NE(frame, nullptr);
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < frame->list()->Rows().rowCount(); ++row) {
    const std::vector<std::string> texts = RowTexts(*frame, row);
    rows.push_back({texts[0], texts[1], texts[2], texts[3], texts[4]});
  }
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                      {"doc/example.c", "新規", "0", "0", "0"},
                      {"src/core/engine.c → src/core/motor.c", "移動", "0", "0", "0"},
                      {"src/ui.c → src/view.c", "移動", "0", "1", "0"},
                  }));
  EXPECT_EQ(frame->totals().files, 4);

  // Folder; changed, added, deleted, renamed, unchanged files; code,
  // comment and blank lines added, changed, deleted.
  const ResultListModel& summary = frame->summary()->Rows();
  std::vector<std::vector<std::string>> lines;
  for (int line = 0; line < summary.rowCount(); ++line) {
    lines.emplace_back();
    for (int column = 0; column < summary.columnCount(); ++column)
      lines.back().emplace_back(summary.Text(line, column));
  }
  EXPECT_EQ(lines, (std::vector<std::vector<std::string>>{
                       {".", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
                       {"doc", "0", "1", "0", "0", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0"},
                       {"src", "0", "0", "0", "2", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0"},
                   }));
  EXPECT_EQ(summary.headerData(0, Qt::Horizontal).toString(), "フォルダ");
  EXPECT_EQ(summary.headerData(4, Qt::Horizontal).toString(), "移動");
  const QString totals = frame->findChild<QLabel*>(CDiffFrame::kTotalsName)->text();
  EXPECT_TRUE(totals.startsWith("4 ファイル（新規 1 / 削除 0 / 変更 0 / 移動 2 / 同一 1）"))
      << totals.toStdString();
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

  // Many files: 中止 (or Esc) right after the start ends the run early,
  // keeps the rows so far and says so; closing a window that still runs waits for
  // nothing it has not stopped.
  for (int i = 0; i < 3000; ++i) {
    std::string name = "many/f";
    name += std::to_string(i);
    name += ".c";
    files.Write(name, "int x;\n");
  }
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey);
    ExpectFolders(files / "many", files / "new");
    TriggerAction(Commands(), QStringLiteral("cmd%1").arg(platform::kCmdDiffCount));
    frame = Frame().findChildren<CDiffFrame*>().last();
    frame->SetChangedOnly(false);
    QSignalSpy finished(frame, &CDiffFrame::finished);
    ASSERT_TRUE(frame->IsRunning());
    if (byKey)
      QTest::keyClick(frame->list(), Qt::Key_Escape);
    else
      frame->Cancel();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(frame->IsRunning());
    EXPECT_LT(frame->list()->Rows().rowCount(), 3002);
    const QString message = frame->findChild<QLabel*>(CDiffFrame::kMessageName)->text();
    EXPECT_TRUE(message.startsWith("比較を中止しました")) << message.toStdString();
    delete frame;
  }

  ExpectFolders(files / "many", files / "new");
  TriggerAction(Commands(), QStringLiteral("cmd%1").arg(platform::kCmdDiffCount));
  frame = Frame().findChildren<CDiffFrame*>().last();
  EXPECT_TRUE(frame->IsRunning());
  frame->close();  // deletes itself once the event loop runs
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Frame().findChildren<CDiffFrame*>().isEmpty());
}

TEST_F(DiffFrameTest, AVersionThatCannotBeOpenedIsSaidInOneFormWhileTheDialogStaysOpen) {
  // Missing input: said, and the dialog stays.
  messages.ExpectOk(2);
  dialogs.Expect([&](QDialog& dialog) {
    dialog.findChild<QRadioButton*>(CDiffSetupDlg::kFoldersButtonName)->setChecked(true);
    dialog.findChild<QLineEdit*>(CDiffSetupDlg::kOldFolderName)
        ->setText(QString::fromStdString(files / "old"));
    dialog.findChild<QLineEdit*>(CDiffSetupDlg::kNewFolderName)->clear();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.findChild<QRadioButton*>(CDiffSetupDlg::kGitButtonName)->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.reject();
    return dialog.result();
  });
  EXPECT_EQ(RunComparison(), nullptr);
  EXPECT_EQ(messages.texts(), QStringList({"比べる2つのフォルダを指定してください。",
                                           "リポジトリと旧リビジョンを指定してください。"}));

  // Every version that cannot be opened: the same form, naming it; the
  // dialog stays open, and once corrected the comparison runs.
  const QString missing = QString::fromStdString(files / "no such folder");
  const QString noRepository = QString::fromStdString(files / "old");
  const struct {
    bool git;
    QString oldText, newText;  // folders, or old and new revision
    QString named;             // what the message names
  } cases[] = {
      {false, missing, QString::fromStdString(files / "new"), missing},
      {false, QString::fromStdString(files / "old"), missing, missing},
      {true, QStringLiteral("HEAD"), QString(), noRepository + " HEAD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named.toStdString());
    messages.Clear();
    messages.ExpectOk();
    dialogs.Expect([&](QDialog& dialog) {
      const auto edit = [&](const char* name) { return dialog.findChild<QLineEdit*>(name); };
      dialog.findChild<QRadioButton*>(c.git ? CDiffSetupDlg::kGitButtonName
                                            : CDiffSetupDlg::kFoldersButtonName)
          ->setChecked(true);
      if (c.git) {
        edit(CDiffSetupDlg::kRepositoryName)->setText(noRepository);
        edit(CDiffSetupDlg::kOldRevisionName)->setText(c.oldText);
        edit(CDiffSetupDlg::kNewRevisionName)->setText(c.newText);
      } else {
        edit(CDiffSetupDlg::kOldFolderName)->setText(c.oldText);
        edit(CDiffSetupDlg::kNewFolderName)->setText(c.newText);
      }
      dialog.accept();
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
      // Corrected: two folders that open.
      dialog.findChild<QRadioButton*>(CDiffSetupDlg::kFoldersButtonName)->setChecked(true);
      edit(CDiffSetupDlg::kOldFolderName)->setText(QString::fromStdString(files / "old"));
      edit(CDiffSetupDlg::kNewFolderName)->setText(QString::fromStdString(files / "new"));
      dialog.accept();
      return dialog.result();
    });
    CDiffFrame* frame = RunComparison();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->totals().files, 4);
    delete frame;
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(c.named + " を開けません。\n"))
        << messages.texts()[0].toStdString();
  }
}

}  // namespace
}  // namespace quorvix::testing
