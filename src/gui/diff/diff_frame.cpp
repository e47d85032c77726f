#include "gui/diff/diff_frame.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/diff/diff_columns.h"
#include "core/diff/version_source.h"
#include "core/frame/persisted_settings.h"
#include "core/frame/settings_names.h"
#include "core/list/row_text.h"
#include "core/listfile/csv_export.h"
#include "core/listfile/list_file_io.h"
#include "gui/diff/diff_setup_dlg.h"
#include "gui/widgets/default_column_widths.h"
#include "gui/widgets/list_view_ex.h"
#include "gui/widgets/result_list_model.h"
#include "gui/widgets/shown_texts.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/path_text.h"
#include "platform/print_dialog.h"
#include "platform/settings_profile.h"
#include "platform/ui_text.h"

namespace quorvix {

using platform::PathBytes;

using platform::UiText;

namespace {

constexpr char kWindowTitle[] = QT_TRANSLATE_NOOP("Quorvix", "差分計測 - %1");
constexpr char kFileMenu[] = QT_TRANSLATE_NOOP("Quorvix", "ﾌｧｲﾙ(&F)");
constexpr char kSaveCsvItem[] = QT_TRANSLATE_NOOP("Quorvix", "差分一覧をCSVで保存(&V)...");
constexpr char kPrintItem[] = QT_TRANSLATE_NOOP("Quorvix", "印刷(&P)...");
constexpr char kPreviewItem[] = QT_TRANSLATE_NOOP("Quorvix", "印刷プレビュー(&W)");
constexpr char kCloseItem[] = QT_TRANSLATE_NOOP("Quorvix", "閉じる(&C)");
constexpr char kSaveCsvTitle[] = QT_TRANSLATE_NOOP("Quorvix", "差分一覧をCSV形式で保存");
constexpr char kCancel[] = QT_TRANSLATE_NOOP("Quorvix", "中止");
constexpr char kRunning[] = QT_TRANSLATE_N_NOOP("Quorvix", "比較しています... %1 ファイル");
constexpr char kDone[] = QT_TRANSLATE_N_NOOP("Quorvix", "比較が終わりました。%1 ファイル");
constexpr char kCancelled[] = QT_TRANSLATE_N_NOOP("Quorvix", "比較を中止しました。%1 ファイル");
constexpr char kProblems[] = QT_TRANSLATE_N_NOOP(
    "Quorvix", "比べられなかったファイルが %1 件あります（読めない、またはバイナリ）:\n%2");
constexpr char kWorkTree[] = QT_TRANSLATE_NOOP("Quorvix", "(作業ツリー)");
constexpr char kCannotOpen[] = QT_TRANSLATE_NOOP("Quorvix", "%1 を開けません。\n%2");
constexpr char kTotalsFormat[] =
    QT_TRANSLATE_NOOP("Quorvix",
                      "ファイル %1（新規 %2 / 削除 %3 / 変更 %4 / 同一 %5）　"
                      "有効ステップ 追加 %6 変更 %7 削除 %8　コメント行 追加 %9 変更 %10 削除 %11　"
                      "空行 追加 %12 変更 %13 削除 %14　再分類 %15");
constexpr char kCannotWrite[] =
    QT_TRANSLATE_NOOP("Quorvix", "ファイルを保存できませんでした。\n%1\n%2");
constexpr char kPrintFailed[] = QT_TRANSLATE_NOOP("Quorvix", "印刷できませんでした。");

// At most this many unreadable files are named in the closing message.
constexpr size_t kProblemsNamed = 20;
// How often rows move from the worker into the list.
constexpr int kDrainMilliseconds = 50;

std::string EntryName(size_t column) {
  std::string name(kEntryDiffColumnPrefix);
  name += std::to_string(column + 1);
  return name;
}

std::vector<ListColumn> DiffListColumns() {
  std::vector<ListColumn> columns;
  for (const DiffColumn& column : kDiffColumns)
    columns.push_back({ShownCoreText(column.title), column.alignRight});
  return columns;
}

// The stored widths; a missing or damaged one takes the default, scaled
// for the list's font as the main list's defaults are.
std::vector<int32_t> StoredWidths(const QFont& font) {
  platform::SettingsProfile profile;
  const double ratio = DigitWidthRatio(font);
  std::vector<int32_t> widths;
  for (size_t i = 0; i < kDiffColumnCount; ++i) {
    const int32_t stored = profile.GetProfileInt(kSectionDiffView, EntryName(i), -1);
    widths.push_back(stored >= 0 && stored <= kMaxStoredColumnWidth
                         ? stored
                         : static_cast<int32_t>(std::lround(kDiffColumns[i].width * ratio)));
  }
  return widths;
}

QString Number(int64_t n) { return QString::number(n); }

}  // namespace

CDiffFrame::CDiffFrame(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName(QString::fromLatin1(kObjectName));
  setAttribute(Qt::WA_DeleteOnClose);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  m_list = new CListViewEx(DiffListColumns(), {}, central);
  m_list->ApplyColumnWidths(StoredWidths(m_list->font()));
  layout->addWidget(m_list, 1);
  m_totalsLabel = new QLabel(central);
  m_totalsLabel->setObjectName(QString::fromLatin1(kTotalsName));
  m_totalsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_totalsLabel->setWordWrap(true);
  m_totalsLabel->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(m_totalsLabel);
  setCentralWidget(central);

  QMenu* file = menuBar()->addMenu(UiText(kFileMenu));
  file->addAction(UiText(kSaveCsvItem), this, &CDiffFrame::OnSaveCsv);
  file->addAction(UiText(kPrintItem), this, &CDiffFrame::OnPrint);
  file->addAction(UiText(kPreviewItem), this, &CDiffFrame::OnPrintPreview);
  file->addSeparator();
  file->addAction(UiText(kCloseItem), this, &CDiffFrame::close);

  m_message = new QLabel(statusBar());
  m_message->setObjectName(QString::fromLatin1(kMessageName));
  statusBar()->addWidget(m_message, 1);
  m_cancelButton = new QPushButton(UiText(kCancel), statusBar());
  m_cancelButton->setObjectName(QString::fromLatin1(kCancelName));
  m_cancelButton->hide();
  statusBar()->addPermanentWidget(m_cancelButton);
  connect(m_cancelButton, &QPushButton::clicked, this, &CDiffFrame::Cancel);

  m_drainTimer = new QTimer(this);
  m_drainTimer->setInterval(kDrainMilliseconds);
  connect(m_drainTimer, &QTimer::timeout, this, &CDiffFrame::Drain);

  m_totalsLabel->setText(TotalsText());
  resize(900, 500);
}

CDiffFrame::~CDiffFrame() {
  StopWorker();
  SaveWidths();
}

bool CDiffFrame::Start(const DiffSetup& setup, const DiffTargets& targets) {
  // Opens one version, or says why it cannot be opened.
  const auto open = [this, &setup](const QString& folderOrRevision) {
    std::string error;
    std::unique_ptr<VersionSource> side;
    QString named = folderOrRevision;
    if (setup.useGit) {
      side = OpenGitVersion(PathBytes(setup.repository), folderOrRevision.toStdString(), &error);
      named = setup.repository + QStringLiteral(" ") +
              (folderOrRevision.isEmpty() ? UiText(kWorkTree) : folderOrRevision);
    } else {
      side = OpenFolderVersion(PathBytes(folderOrRevision), &error);
    }
    if (!side)
      platform::ShowMessage(UiText(kCannotOpen).arg(named, QString::fromStdString(error)), this);
    return side;
  };
  const QString oldName = setup.useGit ? setup.oldRevision : setup.oldFolder;
  const QString newName = setup.useGit ? setup.newRevision : setup.newFolder;
  m_oldSide = open(oldName);
  if (!m_oldSide) return false;
  m_newSide = open(newName);
  if (!m_newSide) return false;

  m_title = oldName + QStringLiteral(" → ") + (newName.isEmpty() ? UiText(kWorkTree) : newName);
  setWindowTitle(UiText(kWindowTitle).arg(m_title));

  m_options = DiffRunOptions{};
  m_options.line.ignoreSpace = setup.ignoreSpace;
  m_options.targets = targets;
  m_options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  m_options.cancel = &m_cancel;

  m_message->setText(UiText(kRunning, 0).arg(0));
  m_cancelButton->show();
  m_drainTimer->start();
  m_worker = std::thread([this] {
    RunDiff(
        *m_oldSide, *m_newSide, m_options,
        [this](const DiffRow& row) {
          std::lock_guard lock(m_mutex);
          m_pendingRows.push_back(row);
          return true;
        },
        [this](const DiffProblem& problem) {
          std::lock_guard lock(m_mutex);
          m_pendingProblems.push_back(problem);
        });
    m_done.store(true);
  });
  return true;
}

void CDiffFrame::Cancel() {
  if (!IsRunning()) return;
  m_cancelled = true;
  m_cancel.store(true);
}

void CDiffFrame::Drain() {
  // Read before taking the rows: rows pushed before the worker said it is
  // done are then surely in this batch.
  const bool done = m_done.load();
  std::vector<DiffRow> rows;
  std::vector<DiffProblem> problems;
  {
    std::lock_guard lock(m_mutex);
    rows.swap(m_pendingRows);
    problems.swap(m_pendingProblems);
  }
  if (!rows.empty()) {
    std::vector<DiffRowTexts> texts;
    texts.reserve(rows.size());
    for (const DiffRow& row : rows) {
      m_totals.Add(row);
      ++m_statusCounts[static_cast<size_t>(row.status)];
      texts.push_back(MakeDiffRowTexts(row));
    }
    m_list->Rows().AppendRows(texts);
    m_totalsLabel->setText(TotalsText());
  }
  m_problems.insert(m_problems.end(), problems.begin(), problems.end());
  if (done) {
    Finish();
  } else {
    m_message->setText(UiText(kRunning, m_totals.files).arg(m_totals.files));
  }
}

void CDiffFrame::Finish() {
  m_drainTimer->stop();
  if (m_worker.joinable()) m_worker.join();
  m_oldSide.reset();
  m_newSide.reset();
  m_cancelButton->hide();
  m_message->setText(UiText(m_cancelled ? kCancelled : kDone, m_totals.files).arg(m_totals.files));
  m_totalsLabel->setText(TotalsText());
  if (!m_problems.empty()) {
    QStringList named;
    for (size_t i = 0; i < m_problems.size() && i < kProblemsNamed; ++i)
      named << QString::fromStdString(m_problems[i].path + ": " + m_problems[i].reason);
    if (m_problems.size() > kProblemsNamed) named << QStringLiteral("...");
    platform::ShowMessage(UiText(kProblems, static_cast<int64_t>(m_problems.size()))
                              .arg(m_problems.size())
                              .arg(named.join(QLatin1Char('\n'))),
                          this);
  }
  emit finished();
}

void CDiffFrame::StopWorker() {
  if (!m_worker.joinable()) return;
  m_cancel.store(true);
  m_worker.join();
  m_drainTimer->stop();
}

QString CDiffFrame::TotalsText() const {
  const auto& c = m_totals.counts;
  const ClassDelta& effective = c[LineClass::kEffective];
  const ClassDelta& comment = c[LineClass::kComment];
  const ClassDelta& blank = c[LineClass::kBlank];
  return UiText(kTotalsFormat)
      .arg(Number(m_totals.files), Number(m_statusCounts[0]), Number(m_statusCounts[1]),
           Number(m_statusCounts[2]), Number(m_statusCounts[3]), Number(effective.added),
           Number(effective.changed), Number(effective.deleted), Number(comment.added))
      .arg(Number(comment.changed), Number(comment.deleted), Number(blank.added),
           Number(blank.changed), Number(blank.deleted), Number(c.reclassified));
}

void CDiffFrame::OnSaveCsv() {
  const QString path = platform::GetSaveFilePath(this, UiText(kSaveCsvTitle));
  if (path.isEmpty()) return;
  const ResultListModel& rows = m_list->Rows();
  std::string text = DiffCsvHeaderLine();
  text += kCsvLineEnd;
  DiffRowTexts texts;
  for (int row = 0; row < rows.rowCount(); ++row) {
    for (size_t column = 0; column < kDiffColumnCount; ++column)
      texts[column] = std::string(rows.Text(row, static_cast<int>(column)));
    text += DiffCsvLine(texts);
    text += kCsvLineEnd;
  }
  const CsvFile file = EncodeCsvText(text);
  const SaveResult result = SaveFileBytes(PathBytes(path), file.bytes);
  if (!result.ok())
    platform::ShowFileError(UiText(kCannotWrite).arg(path, QString::fromStdString(result.reason)),
                            this);
}

QPrinter& CDiffFrame::SessionPrinter() {
  if (!m_sessionPrinter) m_sessionPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *m_sessionPrinter;
}

void CDiffFrame::OnPrint() {
  QPrinter& printer = SessionPrinter();
  m_printer.ResetLayout();
  m_printer.SetListCtrl(m_list);
  m_printer.SetTitle(windowTitle());
  if (!platform::RunPrintDialog(&printer, this)) return;
  const CListPrinter::Outcome outcome = m_printer.PrintWithProgress(printer, windowTitle(), this);
  if (outcome == CListPrinter::Outcome::kFailed) platform::ShowMessage(UiText(kPrintFailed), this);
}

void CDiffFrame::OnPrintPreview() {
  // On the window's printer, so what is chosen there is what its print
  // button prints with.
  QPrinter& printer = SessionPrinter();
  m_printer.ResetLayout();
  m_printer.SetListCtrl(m_list);
  m_printer.SetTitle(windowTitle());
  printer.setDocName(windowTitle());
  platform::RunPrintPreview(&printer, m_printer.PreviewPages(), this, [this] { OnPrint(); });
  m_printer.EndPrinting();
}

void CDiffFrame::SaveWidths() {
  const std::vector<int32_t> widths = m_list->ColumnWidthList();
  platform::SettingsProfile profile;
  for (size_t i = 0; i < widths.size(); ++i)
    profile.WriteProfileInt(kSectionDiffView, EntryName(i), widths[i]);
}

void CDiffFrame::closeEvent(QCloseEvent* event) {
  StopWorker();
  QMainWindow::closeEvent(event);
}

}  // namespace quorvix
