// The history chart window on a generated repository: the command, its
// remembered question, the chart, table, tooltip, exports and printout, and
// the repositories it cannot read whole.
#include "gui/history/history_frame.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QXmlStreamReader>
#include <cstdio>
#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "gui/history/history_chart.h"
#include "gui/history/history_setup_dlg.h"
#include "gui/support/app_fixture.h"
#include "gui/widgets/list_view_ex.h"
#include "gui/widgets/result_list_model.h"
#include "platform/command_ids.h"
#include "platform/print_dialog.h"
#include "platform/trigger_action.h"
#include "support/shell.h"

namespace quorvix::testing {
namespace {

// The command's output without its last line feeds.
std::string ShellLine(const std::string& command) {
  std::string output = Shell(command);
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// Gives each test its own git repository and a running program. The repository and the settings
// file are written before Start(), because the program opens with those settings. Tests then queue
// an answer with ExpectSetup() and trigger the command with RunHistory().
class HistoryFrameTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Four commits months apart: B and C grow, a commit changes nothing
    // counted, two are tagged.
    Commit("a.c", "int a;\n// one\n", "c1 first", "2023-01-10T12:00:00+0900");
    Commit("b.c", "int b;\nint c;\n/* two */\n", "c2 adds b", "2023-03-15T12:00:00+0900");
    Git("tag v1.0");
    // The usual settings count the extensions c, cpp, h and pas, so this text file adds a commit
    // and a point without moving the totals.
    Commit("notes.txt", "not counted\n", "c3 notes only", "2023-06-20T12:00:00+0900");
    Commit("a.c", "int a;\n// one\n// two\nint d;\n", "c4 grows a", "2023-09-05T12:00:00+0900");
    // An annotated tag, unlike v1.0: the name refers to a tag object, which has to be peeled to
    // reach c4. The two tags together cover both kinds.
    Git("tag -a v2.0 -m release");
    WriteUsualSettings();
    ASSERT_TRUE(Start());
  }
  void TearDown() override {
    // The chart windows are children of the main frame, so they go while it still exists, before
    // the base class resets the app. findChildren returns a list of its own, so deleting inside
    // the loop does not disturb it.
    for (CHistoryFrame* frame : Frame().findChildren<CHistoryFrame*>()) delete frame;
    AppFixture::TearDown();
  }

  // Runs git in `dir` (the repository by default), as a user of its own.
  std::string Git(const std::string& args, const std::string& dir = {},
                  const std::string& environment = {}) {
    const std::string at = dir.empty() ? files / "repo" : dir;
    // HOME points into the temporary folder and the system configuration is off, so the settings
    // of whoever runs the tests cannot change the result. The folder is created first because the
    // very first call runs before the repository exists.
    std::string command = "mkdir -p '" + at + "' && cd '" + at + "' && HOME='" + files.path() +
                          "' GIT_CONFIG_NOSYSTEM=1 " + environment +
                          " git -c user.name=t -c user.email=t@e " + args;
    // Error output is merged in, so a failing git command returns its complaint as the text, which
    // then shows up in the failed comparison or assertion.
    return ShellLine(command.append(" 2>&1"));
  }
  // A commit of `name` with `text`, authored and committed at `date`.
  void Commit(const std::string& name, const std::string& text, const std::string& subject,
              const std::string& date) {
    // Only the first commit initialises the repository; later ones find .git and add to the same
    // history.
    if (!QFile::exists(QString::fromStdString(files / "repo/.git"))) Git("init -q");
    files.Write("repo/" + name, text);
    Git("add -A");
    // The subject sits between single quotes and the date is unquoted in the environment, so a
    // subject must hold no single quote and a date no space. Both dates are set, so the table
    // shows a fixed time whichever of the two is read.
    Git("commit -q -m '" + subject + "'", {},
        "GIT_AUTHOR_DATE=" + date + " GIT_COMMITTER_DATE=" + date);
  }

  // Answers the history dialog as a user fills it in.
  void ExpectSetup(const std::string& repository, const QString& range, int choice, int every = 1) {
    // The answer runs later, when the command opens the dialog and this function has returned, so
    // the lambda captures copies. The result is read after accept() instead of being assumed.
    dialogs.Expect([=](QDialog& dialog) {
      dialog.findChild<QLineEdit*>(CHistorySetupDlg::kRepositoryName)
          ->setText(QString::fromStdString(repository));
      dialog.findChild<QLineEdit*>(CHistorySetupDlg::kRangeName)->setText(range);
      dialog.findChild<QComboBox*>(CHistorySetupDlg::kPointsName)->setCurrentIndex(choice);
      dialog.findChild<QSpinBox*>(CHistorySetupDlg::kEveryName)->setValue(every);
      dialog.accept();
      return dialog.result();
    });
  }

  // Runs the command and waits for its window's history to end.
  CHistoryFrame* RunHistory() {
    TriggerAction(Commands(), QStringLiteral("cmd%1").arg(platform::kCmdHistoryChart));
    const QList<CHistoryFrame*> frames = Frame().findChildren<CHistoryFrame*>();
    // A cancelled question in a program without chart windows ends here; callers assert on the
    // null.
    if (frames.isEmpty()) return nullptr;
    // Earlier windows may still be open, as in the first test's second run; the newest child comes
    // last in the list.
    CHistoryFrame* frame = frames.last();
    // A history that has already ended will not emit finished again, and waiting for it would use
    // up the whole 20 seconds. The wait runs the event loop, so the window can make progress
    // meanwhile.
    if (frame->IsRunning()) {
      QSignalSpy finished(frame, &CHistoryFrame::finished);
      EXPECT_TRUE(finished.wait(20000));
    }
    return frame;
  }

  // Columns 0 to 3 hold the commit id, time, subject and tags; 4 to 10 hold the file count, A, B,
  // C, the blank lines and the two percentages.
  static std::vector<std::string> RowTexts(const CHistoryFrame& frame, int row) {
    std::vector<std::string> texts;
    const ResultListModel& rows = frame.list()->Rows();
    for (int column = 0; column < rows.columnCount(); ++column)
      texts.emplace_back(rows.Text(row, column));
    return texts;
  }

  // Alpha is masked off and the colour must match exactly, so blended edge pixels do not count.
  // Callers therefore test against a lower bound, not an exact number.
  static int PixelsOf(const QImage& image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) ++count;
    return count;
  }
};

constexpr QRgb kEffectiveColor = 0x1f5fbf;

TEST_F(HistoryFrameTest, ChartsEveryCommitWithItsTableTooltipAndRememberedQuestion) {
  // An empty range with choice 0 takes the whole history: c1 to c4, including c3, which changes no
  // counted file.
  ExpectSetup(files / "repo", "", 0);
  CHistoryFrame* frame = RunHistory();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->outcome().stop, HistoryStop::kNone) << frame->outcome().message;
  EXPECT_EQ(frame->findChild<QLabel*>(CHistoryFrame::kMessageName)->text(),
            "計測が終わりました。4 点");

  // One row per point, oldest first; the unchanged commit repeats the totals.
  ASSERT_EQ(frame->list()->Rows().rowCount(), 4);
  ASSERT_EQ(frame->chart()->Points().size(), 4u);
  // A is one more per file than its line feeds: a.c starts with two and counts 3, b.c has three
  // and counts 4, together 7. At c4 a.c has four, so A is 5 + 4 = 9, with B 4 and C 3: C÷B is 75.0
  // and C÷A is 33.3.
  const std::vector<std::vector<std::string>> numbers = {
      {"1", "3", "1", "1", "0", "100.0", "33.3"},
      {"2", "7", "3", "2", "0", "66.7", "28.6"},
      {"2", "7", "3", "2", "0", "66.7", "28.6"},
      {"2", "9", "4", "3", "0", "75.0", "33.3"},
  };
  for (int row = 0; row < 4; ++row) {
    const std::vector<std::string> texts = RowTexts(*frame, row);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 4, texts.end()), numbers[row]) << row;
    // The table shows the first twelve characters of the id, while the CSV export writes it whole.
    EXPECT_EQ(texts[0].size(), 12u);
  }
  EXPECT_EQ(RowTexts(*frame, 3)[1], "2023-09-05 12:00:00 +0900");
  EXPECT_EQ(RowTexts(*frame, 3)[2], "c4 grows a");
  EXPECT_EQ(RowTexts(*frame, 1)[3], "v1.0");
  EXPECT_EQ(RowTexts(*frame, 3)[3], "v2.0");

  // The chart: drawn in the B colour, and every point under the pointer
  // somewhere along the time axis, each with its tooltip.
  CHistoryChart* chart = frame->chart();
  EXPECT_GT(PixelsOf(chart->Render(QSize(800, 400)), kEffectiveColor), 100);
  // Sweeps the pointer across the widget at half height. The exact set shows that each of the four
  // points can be reached and that some positions belong to none, reported as -1.
  QSet<int> found;
  for (int x = 0; x < chart->width(); ++x)
    found.insert(chart->PointAt(QPointF(x, chart->height() / 2)));
  EXPECT_EQ(found, (QSet<int>{-1, 0, 1, 2, 3}));
  EXPECT_EQ(chart->PointAt(QPointF(chart->width() / 2, -50)), -1);
  const QString tip = chart->ToolTipText(3);
  for (const char* part :
       {"c4 grows a", "2023-09-05 12:00:00 +0900", "タグ: v2.0", "有効ステップ数=B: 4",
        "コメント行数=C: 3", "コメント含有率(%)=C÷B: 75.0"})
    EXPECT_TRUE(tip.contains(QString::fromUtf8(part))) << part << "\n" << tip.toStdString();
  EXPECT_TRUE(tip.startsWith(QString::fromStdString(RowTexts(*frame, 3)[0])));

  // The question is remembered and proposed again.
  ExpectSetup(files / "repo", "v1.0", 2, 3);
  // The range v1.0 reaches only c1 and c2. Choice 2 takes one commit in every 3, yet both ends of
  // the range are kept, so two points remain.
  frame = RunHistory();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->points().size(), 2u);  // c1 and c2: the oldest and the newest
  QSettings settings(SettingsFile(), QSettings::IniFormat);
  EXPECT_EQ(settings.value("History/range").toString(), "v1.0");
  EXPECT_EQ(settings.value("History/points").toInt(), 2);
  EXPECT_EQ(settings.value("History/every").toInt(), 3);
  // This answer only inspects the proposed values and then cancels. The interval box must be
  // enabled because the remembered choice 2 is the one that uses it.
  dialogs.Expect([&](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>(CHistorySetupDlg::kRepositoryName)->text(),
              QString::fromStdString(files / "repo"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(CHistorySetupDlg::kRangeName)->text(), "v1.0");
    EXPECT_EQ(dialog.findChild<QComboBox*>(CHistorySetupDlg::kPointsName)->currentIndex(), 2);
    EXPECT_EQ(dialog.findChild<QSpinBox*>(CHistorySetupDlg::kEveryName)->value(), 3);
    EXPECT_TRUE(dialog.findChild<QSpinBox*>(CHistorySetupDlg::kEveryName)->isEnabled());
    return QDialog::Rejected;
  });
  // Two windows from the runs above are still open, so the check compares counts: a cancelled
  // question must add none.
  const int windows = Frame().findChildren<CHistoryFrame*>().size();
  TriggerAction(Commands(), QStringLiteral("cmd%1").arg(platform::kCmdHistoryChart));
  EXPECT_EQ(Frame().findChildren<CHistoryFrame*>().size(), windows);
}

TEST_F(HistoryFrameTest, ExportsPngSvgCsvAndPrintsChartAndTable) {
  ExpectSetup(files / "repo", "", 1);  // the tagged commits
  CHistoryFrame* frame = RunHistory();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->points().size(), 2u);

  const std::string png = files / "chart.png";
  // The choice is queued before the save starts, since the hook fails the test on a file dialog
  // nobody announced.
  fileDialogs.ExpectChoice(QString::fromStdString(png));
  frame->OnSavePng();
  QImage image;
  // Naming the format makes the loader check the content as PNG, whatever the file name says. The
  // size must be the fixed export size, not that of the window.
  ASSERT_TRUE(image.load(QString::fromStdString(png), "PNG"));
  EXPECT_EQ(image.size(), QSize(CHistoryFrame::kExportWidth, CHistoryFrame::kExportHeight));
  EXPECT_GT(PixelsOf(image, kEffectiveColor), 100);

  // SVG: well-formed XML with the chart's lines and the tag names on the axis.
  const std::string svg = files / "chart.svg";
  fileDialogs.ExpectChoice(QString::fromStdString(svg));
  frame->OnSaveSvg();
  const QByteArray svgBytes = QByteArray::fromStdString(ReadWholeFile(svg));
  QXmlStreamReader xml(svgBytes);
  int paths = 0;
  bool root = false;
  // atEnd() also turns true on a parse error, so malformed XML leaves the loop early and is caught
  // by the hasError() check below.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("svg")) root = true;
    if (xml.name() == QLatin1String("path")) ++paths;
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_TRUE(root);
  // A lower bound, because other parts of the drawing may be paths as well.
  EXPECT_GE(paths, 3);  // B, C and C÷B
  EXPECT_TRUE(svgBytes.contains(">v1.0<") && svgBytes.contains(">v2.0<"));

  // CSV: code page 932, CR LF, the Japanese titles, the whole commit id.
  const std::string csv = files / "points.csv";
  fileDialogs.ExpectChoice(QString::fromStdString(csv));
  frame->OnSaveCsv();
  std::string text;
  ASSERT_TRUE(Cp932ToUtf8(ReadWholeFile(csv), &text));
  // The suffix peels a tag to its commit. It changes nothing for v1.0 but is needed for v2.0,
  // whose plain name would give the id of the tag object.
  const std::string head = Git("rev-parse v1.0^{commit}");
  EXPECT_EQ(text,
            "コミット,日時,件名,タグ,ファイル数,全ステップ数=A,有効ステップ数=B,コメント行数=C,"
            "空行数,コメント含有率(%)=C÷B,コメント含有率(%)=C÷A\r\n" +
                head + ",2023-03-15 12:00:00 +0900,c2 adds b,v1.0,2,7,3,2,0,66.7,28.6\r\n" +
                Git("rev-parse v2.0^{commit}") +
                ",2023-09-05 12:00:00 +0900,c4 grows a,v2.0,2,9,4,3,0,75.0,33.3\r\n");

  // A failed save keeps the file that stood there.
  fileDialogs.ExpectChoice(QString::fromStdString(files / "no such folder/chart.png"));
  // The folder does not exist, so the save fails and must report it in exactly one message box.
  messages.ExpectOk();
  frame->OnSavePng();
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith("ファイルを保存できませんでした。"));

  // The printout: the chart's page, then the table's.
  platform::PrintDialogHook printing(FailTest());
  const std::string pdf = files / "history.pdf";
  printing.SetPrintFile(QString::fromStdString(pdf));
  printing.Expect(true);
  frame->OnPrint();
  const std::string printed = ReadWholeFile(pdf);
  ASSERT_EQ(printed.rfind("%PDF", 0), 0u);
  // The last character class keeps the page tree's /Pages entry out of the count. Latin-1 maps
  // each byte to one character, so the binary parts of the PDF do no harm to the search.
  const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  EXPECT_EQ(QString::fromLatin1(printed.data(), static_cast<qsizetype>(printed.size())).count(page),
            2);
}

TEST_F(HistoryFrameTest, WhatCannotBeReadWholeIsSaidAndThePointsSoFarStay) {
  // A shallow clone of the last two commits; a repository missing the blob
  // the second commit brought; a folder that is no repository.
  Git("clone -q --depth 2 file://" + (files / "repo") + " '" + (files / "shallow") + "'",
      files.path());
  // The damage is done to a copy, so the later cases can still use the original repository.
  ShellLine("cp -r '" + (files / "repo") + "' '" + (files / "damaged") + "'");
  const std::string blob = Git("rev-parse v1.0:b.c", files / "damaged");
  // A loose object lies in a folder named by the first two digits of its id, in a file named by
  // the rest. Requiring remove() to succeed proves the blob was really there. c1 does not need
  // b.c, so one point survives.
  ASSERT_EQ(
      std::remove(
          (files / "damaged/.git/objects/" + blob.substr(0, 2) + "/" + blob.substr(2)).c_str()),
      0)
      << blob;
  files.Write("plain/a.c", "int a;\n");

  // Depth 2 leaves c3 and c4, hence 2 points. The range v2.0..v1.0 asks for commits reachable from
  // v1.0 but not from v2.0; c1 and c2 are reachable from both, so it is empty.
  const struct {
    const char* name;
    std::string folder;
    QString range;
    HistoryStop stop;
    size_t points;
    const char* message;  // how the message box begins
  } cases[] = {
      {"shallow", files / "shallow", "", HistoryStop::kShallow, 2,
       "履歴は浅いクローンの境界で途切れています。境界より後の 2 点を表示します。"},
      {"damaged", files / "damaged", "", HistoryStop::kDamaged, 1,
       "読めないオブジェクトがありました。それまでの 1 点を表示します。"},
      {"no repository", files / "plain", "", HistoryStop::kNoRepository, 0,
       "gitリポジトリではありません。"},
      {"empty range", files / "repo", "v2.0..v1.0", HistoryStop::kEmptyRange, 0,
       "範囲に計測するコミットがありません。"},
      {"bad range", files / "repo", "no-such-tag", HistoryStop::kBadRange, 0,
       "範囲または除外パターンが正しくありません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSetup(c.folder, c.range, 0);
    messages.ExpectOk();
    CHistoryFrame* frame = RunHistory();
    // The window opens even when there is nothing to chart, so all five outcomes can be read from
    // it.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->outcome().stop, c.stop) << frame->outcome().message;
    EXPECT_EQ(frame->points().size(), c.points);
    EXPECT_EQ(frame->list()->Rows().rowCount(), static_cast<int>(c.points));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QString::fromUtf8(c.message)))
        << messages.texts()[0].toStdString();
    // The core's own line names what stopped it.
    EXPECT_TRUE(messages.texts()[0].endsWith(QString::fromStdString(frame->outcome().message)));
    EXPECT_FALSE(frame->findChild<QWidget*>(CHistoryFrame::kCancelName)->isVisible());
    // The hook collects texts across the loop; without clearing, the next case would find more
    // than one.
    messages.Clear();
    delete frame;
  }
}

TEST_F(HistoryFrameTest, TheMenuItemInBothLanguages) {
  // Goes through Frame() on each call, so it still works after the program has been replaced by a
  // second one.
  const auto fileMenuTexts = [this] {
    QStringList texts;
    for (QAction* action : Frame().menuBar()->actions().first()->menu()->actions())
      texts << action->text();
    return texts;
  };
  EXPECT_TRUE(fileMenuTexts().contains(QStringLiteral("推移グラフ(&H)...")))
      << fileMenuTexts().join('|').toStdString();
  // The same order as in TearDown(): the first program ends and is destroyed before the settings
  // are rewritten and the second one reads them.
  app->ExitInstance();
  app.reset();
  // The stored language must win over the desktop language, which the fixture keeps at Japanese.
  // The extension list keeps the first-run dialog away.
  WriteSettings("[Settings]\nLanguage=en\n[Target]\next=\"c,\"\n[Mode]\nlang=-1\n");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(fileMenuTexts().contains(QStringLiteral("&History Chart...")))
      << fileMenuTexts().join('|').toStdString();
  // Built directly, without the command, as only its menu is of interest. Being a local, it is
  // destroyed before TearDown() looks for chart windows.
  CHistoryFrame frame(&Frame());
  QStringList items;
  for (QAction* action : frame.menuBar()->actions().first()->menu()->actions())
    if (!action->isSeparator()) items << action->text();
  EXPECT_EQ(items,
            QStringList({"Save Chart as PN&G...", "&Save Chart as SVG...",
                         "Export Points as CS&V...", "&Print...", "Print Previe&w", "&Close"}));
}

}  // namespace
}  // namespace quorvix::testing
