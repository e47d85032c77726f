// The commands on the rows, as the user gives them through the window:
// totals, delete all, select all, opening a row's file, list files, CSV.
#include "gui/frame/quorvix_view.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/list/column_table.h"
#include "core/listfile/csv_export.h"
#include "gui/frame/total_dlg.h"
#include "gui/support/app_fixture.h"
#include "gui/widgets/default_column_widths.h"
#include "gui/widgets/printing_dlg.h"
#include "platform/command_ids.h"
#include "platform/print_dialog.h"
#include "platform/shell_open.h"
#include "platform/trigger_action.h"
#include "support/write_failures.h"

namespace quorvix::testing {
namespace {

using namespace platform;

// Indexes 3, 4 and 5 of the row take a, b and c; size, time and the two ratios at 6 and 7 are
// fixed text. The ratios are not worked out from a, b and c, so Row("a.c", "10", "6", "2") still
// says 33.3 and 20.0.
RowTexts Row(const std::string& path, const char* a, const char* b, const char* c) {
  return {path, "1234", "2007.04.21 15:07:17", a, b, c, "33.3 ", "20.0 "};
}

class QuorvixViewTest : public AppFixture {
 protected:
  // The clicks and row positions used by the tests need a window that is really on screen, hence
  // the wait. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    AppFixture::SetUp();
    WriteUsualSettings();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
  }
  // Puts the rows straight into the list without measuring any file, so the paths need not exist.
  // UpdateAll follows the append so that the command states the tests read next match the new
  // rows.
  void AddRows(const std::vector<RowTexts>& rows) {
    Rows().AppendRows(rows);
    Commands().UpdateAll();
  }
  // Gives viewport coordinates, which is what a mouse event sent to the viewport needs: 5 pixels
  // into column 1 and half way down the row. A row at y 40 with height 20 gives y 50.
  QPoint RowCentre(int row) {
    return QPoint(View().columnViewportPosition(1) + 5,
                  View().rowViewportPosition(row) + View().rowHeight(row) / 2);
  }
  void Click(int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(View().viewport(), Qt::LeftButton, modifiers, RowCentre(row));
  }
  std::string Status() { return Frame().statusBar()->currentMessage().toStdString(); }
};

TEST_F(QuorvixViewTest, TotalOfTheSelectedRowsAfterClicks) {
  // Rows 0 and 2 are the ones selected below, so the totals are 10+7=17, 6+0=6 and 2+7=9. Row 1
  // has non-zero numbers, so counting it by mistake would change all three.
  AddRows({Row("a.c", "10", "6", "2"), Row("b.c", "5", "3", "1"), Row("c.c", "7", "0", "7")});
  EXPECT_FALSE(Enabled(kCmdTotal));  // nothing selected yet
  Click(0);
  // Control adds row 2 to the selection; a plain click would drop row 0.
  Click(2, Qt::ControlModifier);
  EXPECT_EQ(app->m_nSelCount, 2u);
  // The handler is registered before the key press because it runs while the dialog is open,
  // inside that key press.
  dialogs.Expect([](QDialog& dialog) {
    auto* total = dynamic_cast<CTotalDlg*>(&dialog);
    EXPECT_NE(total, nullptr);
    // The lambda returns a value, so ASSERT_NE cannot be used in it; this return keeps a wrong
    // dialog type from being dereferenced below.
    if (!total) return 0;
    EXPECT_EQ(total->windowTitle(), "詳細");
    // The dialog's own text ends its lines with \n\r, while the label and the clipboard are
    // expected to have a plain \n.
    EXPECT_EQ(total->totalsText(),
              "ファイル数 計 = 2\n\r全ステップ数 計 = 17\n\r有効ステップ数 計 = 6\n\rコメント行数 "
              "計 = 9\n\r");
    EXPECT_EQ(
        total->findChild<QLabel*>(CTotalDlg::kTotalsTextName)->text(),
        "ファイル数 計 = 2\n全ステップ数 計 = 17\n有効ステップ数 計 = 6\nコメント行数 計 = 9\n");
    EXPECT_FALSE(total->findChild<QPushButton*>(CTotalDlg::kCsvButtonName)->isEnabled());
    // The clipboard button copies the totals as shown.
    total->findChild<QPushButton*>(CTotalDlg::kClipboardButtonName)->click();
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(),
        "ファイル数 計 = 2\n全ステップ数 計 = 17\n有効ステップ数 計 = 6\nコメント行数 計 = 9\n");
    total->findChild<QPushButton*>(CTotalDlg::kCloseButtonName)->click();
    return total->result();
  });
  QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);  // the accelerator
  EXPECT_EQ(dialogs.titles(), QStringList{"詳細"});
}

TEST_F(QuorvixViewTest, SelectAllTogglesAndKeepsTheFocusedRow) {
  AddRows({Row("1.c", "1", "1", "0"), Row("2.c", "1", "1", "0"), Row("3.c", "1", "1", "0"),
           Row("4.c", "1", "1", "0"), Row("5.c", "1", "1", "0")});
  // The second click makes row 3 the current row. Selecting all, clearing and selecting all again
  // must each leave it there, or the user would lose their place in the list.
  Click(1);
  Click(3, Qt::ControlModifier);
  TriggerAction(Commands(), "cmd57634");
  EXPECT_EQ(View().SelectedCount(), 5);
  EXPECT_EQ(app->m_nSelCount, 5u);
  EXPECT_EQ(View().CurrentRow(), 3);
  // With all five rows selected the same command clears the selection; with two of five selected,
  // as before, it selected the rest.
  TriggerAction(Commands(), "cmd57634");
  EXPECT_EQ(View().SelectedCount(), 0);
  EXPECT_EQ(app->m_nSelCount, 0u);
  // The accelerator must behave as the action does: from an empty selection it selects all five
  // rows again.
  QTest::keyClick(&View(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(View().SelectedCount(), 5);
  EXPECT_EQ(View().CurrentRow(), 3);
}

TEST_F(QuorvixViewTest, DeleteAllAsksFirst) {
  AddRows({Row("a.c", "1", "1", "0"), Row("b.c", "1", "1", "0")});
  // The first answer is Cancel, so both rows must survive; the second round answers OK and empties
  // the list.
  messages.Expect(MessageAnswer::kCancel);
  TriggerAction(Commands(), "cmd57635");
  EXPECT_EQ(Rows().rowCount(), 2);
  messages.Expect(MessageAnswer::kOk);
  TriggerAction(Commands(), "cmd57635");
  EXPECT_EQ(Rows().rowCount(), 0);
  EXPECT_EQ(messages.shown()[0].text, "表示項目すべて削除します。よろしいですか？");
  EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::kOkCancel);
  // Deleting all also puts the columns back to their default widths, scaled to the view's font.
  EXPECT_EQ(View().CurrentColumnWidths(), ScaledDefaultColumnWidths(View().font()));
}

TEST_F(QuorvixViewTest, EnablingWithAnEmptyListAndWithRows) {
  const std::vector<int> needRows = {kCmdSelectAll, kCmdClear,    kCmdRecount,
                                     kCmdSaveCsv,   kCmdSaveList, kCmdPrintList};
  const std::vector<int> always = {kCmdOpenList, kCmdOpenListRecount, kCmdProjectSelect};
  // Copy needs selected rows (a test of its own below).
  const std::vector<int> never = {kCmdCopyToClipboard, kCmdProjectVisualCpp, kCmdProjectBorlandCpp,
                                  kCmdProjectVisualBasic, kCmdProjectDelphi};
  for (int id : needRows) EXPECT_FALSE(Enabled(id)) << id;
  for (int id : always) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : never) EXPECT_FALSE(Enabled(id)) << id;
  // A disabled command's key does nothing (no question is asked).
  QTest::keyClick(&View(), Qt::Key_D, Qt::ControlModifier);

  // One row is enough to enable the commands in needRows, but the total stays disabled until a row
  // is also selected, which the click below does.
  AddRows({Row("a.c", "1", "1", "0")});
  for (int id : needRows) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : always) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : never) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(kCmdTotal));
  Click(0);
  EXPECT_TRUE(Enabled(kCmdTotal));

  // Both answers are queued first, as the two commands that follow show one message apiece, in the
  // order checked below.
  messages.ExpectOk(2);
  TriggerAction(Commands(), "cmd32784");
  EXPECT_TRUE(Commands().Execute(kCmdProjectSelect));
  EXPECT_EQ(messages.texts(),
            QStringList({"次期バージョンをご期待ください。選択し直してください。", "開発中。"}));
}

TEST_F(QuorvixViewTest, DoubleClickOpensTheRowsFileWithTheDesktop) {
  AddRows({Row("/w/gone.c", "1", "1", "0"), Row("/w/b.c", "1", "1", "0")});
  ShellOpenHook shell;
  shell.SetResult(false);  // the desktop fails: nothing is shown
  QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, RowCentre(1));
  // A point 10 pixels under the last row, where there is no row to open. The second double-click
  // must therefore add nothing to the list of opened files.
  const int below = View().rowViewportPosition(1) + View().rowHeight(1) + 10;
  QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, QPoint(20, below));
  EXPECT_EQ(shell.opened(), QStringList{"/w/b.c"});
}

TEST_F(QuorvixViewTest, SavedListOpensAsStoredAndAppendsEachTime) {
  // A slash and 299 letters make a path of 300 characters; together with the accented letter and
  // the emoji in the third row it checks that paths come back from the file unchanged.
  const std::string longPath = "/" + std::string(299, 'p');
  RowTexts unmeasurable = Row("/w/only-comments.c", "3", "0", "3");
  unmeasurable[6] = "計測不能";
  AddRows({unmeasurable, Row(longPath, "5", "3", "1"), Row("/w/naïve😀.c", "5", "3", "1")});
  const std::string list = files / "saved.qvl";
  fileDialogs.ExpectChoice(QString::fromStdString(list));
  TriggerAction(Commands(), "cmd32775");
  EXPECT_EQ(fileDialogs.shown().back().title, "表示一覧を保存");

  // Two choices for two runs of the command. Opening appends instead of replacing, so 3 rows on
  // screen plus twice 3 from the file make the 9 expected below.
  fileDialogs.ExpectChoice(QString::fromStdString(list));
  fileDialogs.ExpectChoice(QString::fromStdString(list));
  TriggerAction(Commands(), "cmd32798");
  TriggerAction(Commands(), "cmd32798");
  EXPECT_EQ(fileDialogs.shown().back().title, "保存した一覧ファイルを開く");
  ASSERT_EQ(Rows().rowCount(), 9);
  // The original rows are 0 to 2, so the copies start at 3 and 6. Rows 1 and 2 must come back text
  // for text, while row 0 changes in its unmeasurable ratio.
  for (int copy : {3, 6}) {
    EXPECT_EQ(Rows().Texts(copy)[6], "0.0  ");  // 計測不能 is stored as 0
    EXPECT_EQ(Rows().Texts(copy)[7], "20.0 ");
    EXPECT_EQ(Rows().Texts(copy + 1), Rows().Texts(1));
    EXPECT_EQ(Rows().Texts(copy + 2), Rows().Texts(2));
  }
}

TEST_F(QuorvixViewTest, ADamagedListKeepsItsCompleteEntriesAndSaysSo) {
  AddRows(
      {Row("/w/a.c", "1", "1", "0"), Row("/w/b.c", "2", "1", "0"), Row("/w/c.c", "3", "1", "0")});
  const std::string list = files / "whole.qvl";
  fileDialogs.ExpectChoice(QString::fromStdString(list));
  TriggerAction(Commands(), "cmd32775");
  // Cut in the middle of the third entry.
  const std::string bytes = ReadWholeFile(list);
  // Dropping the last 10 bytes damages the third entry and leaves the first two whole, so two rows
  // are expected back.
  const std::string cut = files.Write("cut.qvl", bytes.substr(0, bytes.size() - 10));
  // The list is emptied first, so the rows counted afterwards can come from the cut file alone.
  // The OK answers the question that delete all asks.
  messages.ExpectOk();
  TriggerAction(Commands(), "cmd57635");
  fileDialogs.ExpectChoice(QString::fromStdString(cut));
  TriggerAction(Commands(), "cmd32798");
  ASSERT_EQ(Rows().rowCount(), 2);
  EXPECT_EQ(RowPath(1), "/w/b.c");
  EXPECT_NE(Status().find("壊れています"), std::string::npos) << Status();
  EXPECT_NE(Status().find("2 件"), std::string::npos) << Status();

  // A file that cannot be opened is reported in the status bar as well, and the two rows already
  // listed stay.
  fileDialogs.ExpectChoice(QString::fromStdString(files / "missing.qvl"));
  TriggerAction(Commands(), "cmd32798");
  EXPECT_EQ(Rows().rowCount(), 2);
  EXPECT_NE(Status().find("開けません"), std::string::npos) << Status();
}

TEST_F(QuorvixViewTest, OpenWithNewMeasurementMeasuresTheListedFilesAsTheyAreNow) {
  const std::string a = files.Write("a.c", "int a;\n");
  const std::string gone = files.Write("gone.c", "int g;\n");
  const std::string text = files.Write("notes.txt", "x\n");
  app->OpenDocumentFile(a);
  app->OpenDocumentFile(gone);
  // This row is put in by hand with made-up counts, so the saved list has three entries: two
  // measured files and one text file.
  AddRows({Row(text, "9", "9", "9")});
  const std::string list = files / "list.qvl";
  fileDialogs.ExpectChoice(QString::fromStdString(list));
  TriggerAction(Commands(), "cmd32775");
  files.Write("a.c", "int a;\nint b;\n// c\n");  // changed since
  ASSERT_EQ(::unlink(gone.c_str()), 0);

  fileDialogs.ExpectChoice(QString::fromStdString(list));
  // One message is expected for three entries: the deleted file raises it, and the text file is
  // passed over without one.
  messages.ExpectOk();
  TriggerAction(Commands(), "cmd32785");
  EXPECT_EQ(fileDialogs.shown().back().title, "保存した一覧ファイルを開く（再計算あり）");
  EXPECT_EQ(messages.texts(), QStringList{"ファイルにアクセスできません。"});
  // a.c measured afresh; gone.c cannot be; notes.txt is in no list.
  ASSERT_EQ(Rows().rowCount(), 4);
  EXPECT_EQ(RowPath(3), a);
  // The three old rows stay and the new one comes fourth, at index 3. Its text now has three line
  // ends and the expected count is 4, one more than the line ends; the stale row could not give
  // this.
  EXPECT_EQ(Rows().Texts(3)[3], "4");
}

TEST_F(QuorvixViewTest, CsvExportWritesTheCoreBytes) {
  const RowTexts row = {"C:\\src\\a.c", "1234", "2007.04.21 15:07:17", "5", "3", "1",
                        "33.3 ",        "20.0 "};
  AddRows({row});
  // The chosen name has no extension, and the export is read back under exactly that name.
  const std::string csv = files / "result";
  fileDialogs.ExpectChoice(QString::fromStdString(csv));
  TriggerAction(Commands(), "cmd32786");
  EXPECT_EQ(fileDialogs.shown().back().title, "表示一覧をCSV形式で保存");
  // The command must write what MakeCsvFile builds, byte for byte. The check after it pins the
  // line itself: the ratios keep their trailing space and the line ends in \r\n.
  EXPECT_EQ(ReadWholeFile(csv), MakeCsvFile({row}).bytes);
  EXPECT_NE(ReadWholeFile(csv).find("C:\\src\\a.c,1234,2007.04.21 15:07:17,5,3,1,33.3 ,20.0 \r\n"),
            std::string::npos);
}

TEST_F(QuorvixViewTest, AFailingSaveTellsWhyAndLeavesTheOldFileWhole) {
  // Each path has 205 characters, so 300 rows hold over 61,000 characters of paths alone, far
  // above the 4096 byte limit set below.
  std::vector<RowTexts> rows(300, Row("/w/" + std::string(200, 'x') + ".c", "1", "1", "0"));
  AddRows(rows);
  const std::string list = files.Write("old.qvl", "the old list");
  {
    // The limit holds for this block and is lifted at its end, so it does not disturb the later
    // saves, which fail for other reasons.
    ScopedFileSizeLimit limit(4096);
    fileDialogs.ExpectChoice(QString::fromStdString(list));
    messages.ExpectOk();
    TriggerAction(Commands(), "cmd32775");
  }
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].icon, MessageIcon::kStop);
  EXPECT_TRUE(messages.shown()[0].text.startsWith(QString::fromStdString(list) + " への書き込み中"))
      << messages.shown()[0].text.toStdString();
  EXPECT_EQ(ReadWholeFile(list), "the old list");

  // The folder does not exist, so the file cannot be opened at all, which gives a different
  // message from a write that breaks off half way.
  fileDialogs.ExpectChoice(QString::fromStdString(files / "no/such/folder/x.csv"));
  messages.ExpectOk();
  TriggerAction(Commands(), "cmd32786");
  EXPECT_EQ(messages.texts().last(), "ファイルに書き込みできません。");

  // A CSV line of these rows takes 250 bytes, so 300 of them need about 75,000 bytes and overflow
  // the 65,536 of this disk.
  SmallFilesystem disk(64 * 1024);
  if (!disk.available()) GTEST_SKIP() << "cannot mount a small filesystem here";
  const std::string csv = disk.path() + "/out.csv";
  std::ofstream(csv) << "the old export";
  fileDialogs.ExpectChoice(QString::fromStdString(csv));
  messages.ExpectOk();
  TriggerAction(Commands(), "cmd32786");
  EXPECT_EQ(messages.texts().last(),
            QString::fromStdString(csv) + " へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。");
  EXPECT_EQ(messages.shown().back().icon, MessageIcon::kStop);
  EXPECT_EQ(ReadWholeFile(csv), "the old export");
}

// The number of pages of a PDF file Qt wrote.
int PdfPages(const std::string& path) {
  const std::string pdf = ReadWholeFile(path);
  int pages = 0;
  // "/Type /Page" is also the start of "/Type /Pages", the node that groups pages in a PDF. The
  // 12-character comparison leaves that node out, so a one-page file gives 1 and not 2.
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos;
       at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

TEST_F(QuorvixViewTest, PrintPreviewAndItsPrintButton) {
  AddRows(std::vector<RowTexts>(3, Row("/w/a&b.c", "1", "1", "0")));
  PrintDialogHook print(FailTest());
  const std::string pdf = files / "printed.pdf";
  print.SetPrintFile(QString::fromStdString(pdf));
  print.Expect(false);  // cancelled: nothing is printed
  TriggerAction(Commands(), "cmd32782");
  EXPECT_FALSE(std::filesystem::exists(pdf));
  print.Expect(true);
  TriggerAction(Commands(), "cmd32782");
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_EQ(View().printer().Layout().rowCount, 3);

  // The preview draws the pages; its print button prints through 57608,
  // which asks with the print dialog again.
  ASSERT_TRUE(std::filesystem::remove(pdf));
  // The earlier output was removed above, so the page count at the end can come only from the job
  // started in the preview.
  print.PressPrintInPreview();
  print.Expect(true);
  TriggerAction(Commands(), "cmd57609");
  EXPECT_EQ(print.previewsShown(), 1);
  // Three print dialogs in all: the cancelled one, the accepted one and the one asked for by the
  // preview's print button.
  EXPECT_EQ(print.dialogsShown(), 3);
  EXPECT_EQ(PdfPages(pdf), 1);
}

TEST_F(QuorvixViewTest, PrintSwitchPrintsTheListThenEnds) {
  const std::string source = files.Write("p.c", "int a;\n");
  PrintDialogHook print(FailTest());
  const std::string pdf = files / "direct.pdf";
  print.SetPrintFile(QString::fromStdString(pdf));
  // SetUp has already started the program, so that session is ended before Start runs again with
  // the switch.
  app->ExitInstance();
  // Start returns false because the program has nothing left to run once the list is printed; exit
  // code 0 tells this from a failed start.
  EXPECT_FALSE(Start({"/pt", QString::fromStdString(source), "office-printer"}));
  EXPECT_EQ(app->exitCode(), 0);
  EXPECT_EQ(print.printerNames(), QStringList{"office-printer"});
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_FALSE(Frame().isVisible());
}

}  // namespace
}  // namespace quorvix::testing

namespace quorvix::testing {
namespace {

using namespace platform;

// The page size of every page of a PDF file Qt wrote, in points.
std::vector<std::pair<int, int>> PdfMediaBoxes(const std::string& path) {
  const std::string pdf = ReadWholeFile(path);
  std::vector<std::pair<int, int>> boxes;
  for (size_t at = pdf.find("/MediaBox ["); at != std::string::npos;
       at = pdf.find("/MediaBox [", at + 1)) {
    double x = 0, y = 0, w = 0, h = 0;
    // A match counts only when all four numbers are read. The first two are read just to reach the
    // width and height, whose fractions are cut off: 841.89 becomes 841.
    if (std::sscanf(pdf.c_str() + at, "/MediaBox [%lf %lf %lf %lf", &x, &y, &w, &h) == 4)
      boxes.emplace_back(static_cast<int>(w), static_cast<int>(h));
  }
  return boxes;
}

TEST_F(QuorvixViewTest, CopyPutsTheSelectedRowsOnTheClipboardAsTabSeparatedText) {
  // The tab inside the second path must come out as a space, since a tab would split the name over
  // two columns and shift the rest of the line.
  AddRows(
      {Row("a.c", "1", "1", "0"), Row("tab\there.c", "2", "2", "0"), Row("c.c", "3", "3", "1")});
  EXPECT_FALSE(Enabled(kCmdCopyToClipboard));  // nothing selected
  Click(1);
  Click(2, Qt::ControlModifier);
  ASSERT_TRUE(Enabled(kCmdCopyToClipboard));
  // Cleared so that text left on the clipboard by an earlier copy cannot satisfy the check.
  QGuiApplication::clipboard()->clear();
  TriggerAction(Commands(), "cmd32783");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "ファイル名\tファイルサイズ\tタイムスタンプ\t全ステップ数=A\t有効ステップ数=B\t"
            "コメント行数=C\tコメント含有率(%)=C÷B\tコメント含有率(%)=C÷A\n"
            "tab here.c\t1234\t2007.04.21 15:07:17\t2\t2\t0\t33.3 \t20.0 \n"
            "c.c\t1234\t2007.04.21 15:07:17\t3\t3\t1\t33.3 \t20.0 \n");
}

// What is chosen in the preview (landscape here) is what its print button
// prints with, and it stays chosen for later jobs; the job is named after
// the document.
TEST_F(QuorvixViewTest, PreviewOrientationIsPrintedAndKeptForTheSession) {
  AddRows(std::vector<RowTexts>(3, Row("a.c", "1", "1", "0")));
  PrintDialogHook print(FailTest());
  const std::string pdf = files / "landscape.pdf";
  print.SetPrintFile(QString::fromStdString(pdf));
  print.ChooseInPreview(
      [](QPrinter* printer) { printer->setPageOrientation(QPageLayout::Landscape); });
  print.PressPrintInPreview();
  print.Expect(true);
  TriggerAction(Commands(), "cmd57609");
  std::vector<std::pair<int, int>> boxes = PdfMediaBoxes(pdf);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_GT(boxes[0].first, boxes[0].second);  // wider than high
  EXPECT_EQ(View().SessionPrinter().docName(), "Quorvi");

  // The second job goes straight to the print dialog with no choice made in a preview. Landscape
  // pages can then only come from the orientation kept since the first job.
  print.ChooseInPreview({});
  print.PressPrintInPreview(false);
  ASSERT_TRUE(std::filesystem::remove(pdf));
  print.Expect(true);
  TriggerAction(Commands(), "cmd32782");
  boxes = PdfMediaBoxes(pdf);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_GT(boxes[0].first, boxes[0].second);
}

// 中止 in the printing dialog ends the job after the page in hand: no
// file is left with part of the list, and no failure is reported.
TEST_F(QuorvixViewTest, PrintingDialogShowsThePageAndItsCancelEndsTheJob) {
  // The job must run to more than two pages, or cancelling on page 1 would leave nothing to stop;
  // the page count below confirms it.
  AddRows(std::vector<RowTexts>(600, Row("a.c", "1", "1", "0")));
  PrintDialogHook print(FailTest());
  const std::string pdf = files / "cancelled.pdf";
  print.SetPrintFile(QString::fromStdString(pdf));
  print.Expect(true);
  QStringList pagesShown;
  QString documentShown;
  // Runs at the dialog's first look at its events: the user reads it and
  // presses 中止 while page 1 is printed.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() != CPrintingDlg::kObjectName || !widget->isVisible()) continue;
      documentShown = widget->findChild<QLabel*>(CPrintingDlg::kDocumentLabelName)->text();
      pagesShown << widget->findChild<QLabel*>(CPrintingDlg::kPageLabelName)->text();
      widget->findChild<QPushButton*>(CPrintingDlg::kCancelButtonName)->click();
    }
  });
  TriggerAction(Commands(), "cmd32782");
  EXPECT_EQ(documentShown, "Quorvi");
  // A single entry also shows that exactly one visible printing dialog was found.
  EXPECT_EQ(pagesShown, QStringList{"1 ページを印刷中"});
  EXPECT_GT(View().printer().PageCount(), 2);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
}  // namespace quorvix::testing
