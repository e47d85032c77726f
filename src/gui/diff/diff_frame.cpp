/*
 * Compares two versions on a worker thread and shows the changed files in a window while the work
 * goes on. Start hands both sides to the worker, which only appends rows and problems to pending
 * vectors under m_mutex. A timer runs Drain on the window's thread, which moves them into m_rows,
 * the totals, the folder groups and the widgets, and calls Finish once the worker has set m_done.
 * m_rows keeps every row taken; the check box only selects what is listed, printed and exported.
 * The worker must be joined before the sides or the window go away.
 */
#include "gui/diff/diff_frame.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "core/diff/diff_columns.h"
#include "core/diff/diff_summary.h"
#include "core/diff/version_source.h"
#include "core/frame/persisted_settings.h"
#include "core/frame/settings_names.h"
#include "core/list/row_text.h"
#include "core/listfile/csv_export.h"
#include "core/listfile/list_file_io.h"
#include "gui/widgets/default_column_widths.h"
#include "gui/widgets/list_view_ex.h"
#include "gui/widgets/result_list_model.h"
#include "gui/widgets/run_status.h"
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

// The literals are source texts: QT_TRANSLATE_NOOP only marks them for the translation tools, and
// UiText is called where they are shown. Those marked with the N form are used with a count, for
// languages whose wording depends on it.
constexpr char kWindowTitle[] = QT_TRANSLATE_NOOP("Quorvix", "差分計測 - %1");
constexpr char kChangedOnlyTitle[] = QT_TRANSLATE_NOOP("Quorvix", "（変更のあるファイルのみ）");
constexpr char kFileMenu[] = QT_TRANSLATE_NOOP("Quorvix", "ﾌｧｲﾙ(&F)");
constexpr char kSaveCsvItem[] = QT_TRANSLATE_NOOP("Quorvix", "差分一覧をCSVで保存(&V)...");
constexpr char kPrintItem[] = QT_TRANSLATE_NOOP("Quorvix", "印刷(&P)...");
constexpr char kPreviewItem[] = QT_TRANSLATE_NOOP("Quorvix", "印刷プレビュー(&W)");
constexpr char kCloseItem[] = QT_TRANSLATE_NOOP("Quorvix", "閉じる(&C)");
constexpr char kSaveCsvTitle[] = QT_TRANSLATE_NOOP("Quorvix", "差分一覧をCSV形式で保存");
constexpr char kChangedOnly[] = QT_TRANSLATE_NOOP("Quorvix", "変更のあるファイルのみ表示(&H)");
constexpr char kRunning[] = QT_TRANSLATE_N_NOOP("Quorvix", "比較しています... %1 ファイル");
constexpr char kDone[] = QT_TRANSLATE_N_NOOP("Quorvix", "比較が終わりました。%1 ファイル");
constexpr char kCancelled[] = QT_TRANSLATE_N_NOOP("Quorvix", "比較を中止しました。%1 ファイル");
constexpr char kProblems[] = QT_TRANSLATE_N_NOOP(
    "Quorvix", "比べられなかったファイルが %1 件あります（読めない、またはバイナリ）:\n%2");
// TotalsText fills these sixteen places by position, so a changed order or number here needs the
// same change there.
constexpr char kTotalsFormat[] = QT_TRANSLATE_N_NOOP(
    "Quorvix",
    "%1 ファイル（新規 %2 / 削除 %3 / 変更 %4 / 移動 %5 / 同一 %6）　"
    "有効ステップ 追加 %7 変更 %8 削除 %9　コメント行 追加 %10 変更 %11 削除 %12　"
    "空行 追加 %13 変更 %14 削除 %15　再分類 %16");
constexpr char kCannotWrite[] =
    QT_TRANSLATE_NOOP("Quorvix", "ファイルを保存できませんでした。\n%1\n%2");
constexpr char kPrintFailed[] = QT_TRANSLATE_NOOP("Quorvix", "印刷できませんでした。");
constexpr char kFolderTitle[] = QT_TRANSLATE_NOOP("Quorvix", "フォルダ");

// At most this many unreadable files are named in the closing message.
constexpr size_t kProblemsNamed = 20;
// How often rows move from the worker into the list.
constexpr int kDrainMilliseconds = 50;
// Room around a column title, beyond its text, so that it shows whole.
constexpr int kTitlePadding = 16;
// The summary's folder column at first (folders of the first level are
// short), in pixels at the default font.
constexpr int kSummaryFolderWidth = 160;
// The summary pane's height at first, in lines.
constexpr int kSummaryLines = 5;

// The summary's columns: the folder, the files by status, then the lines
// added, changed and deleted of each class (titled as the rows' columns).
constexpr size_t kSummaryColumnCount = kDiffSummaryColumnCount;
// Indexes into kDiffColumns, three for each line class. Their order must match the cells that
// MakeDiffSummaryTexts gives after the folder and the statuses.
constexpr std::array<size_t, 9> kSummaryLineTitles = {2, 3, 4, 6, 7, 8, 10, 11, 12};

// Stored names count from 1: column 0 gives the prefix followed by 1. StoredWidths and SaveWidths
// both build names here, so one finds what the other wrote.
std::string EntryName(size_t column) {
  std::string name(kEntryDiffColumnPrefix);
  name += std::to_string(column + 1);
  return name;
}

QString StatusText(DiffStatus status) { return ShownCoreText(DiffStatusText(status)); }

std::vector<ListColumn> DiffListColumns() {
  std::vector<ListColumn> columns;
  for (const DiffColumn& column : kDiffColumns)
    columns.push_back({ShownCoreText(column.title), column.alignRight});
  return columns;
}

std::vector<ListColumn> SummaryColumns() {
  std::vector<ListColumn> columns = {{UiText(kFolderTitle), false}};
  for (DiffStatus status : kDiffStatusOrder) columns.push_back({StatusText(status), true});
  for (size_t title : kSummaryLineTitles)
    columns.push_back({ShownCoreText(kDiffColumns[title].title), true});
  return columns;
}

// Widths at which every title of `list` shows whole, and the texts of
// `wide` (column, text) too; at least `widths`.
std::vector<int32_t> FittingWidths(const CListViewEx& list, std::vector<int32_t> widths,
                                   const std::vector<std::pair<size_t, QString>>& wide = {}) {
  // Titles are measured in the header's font, cell texts in the list's. For a title 60 pixels
  // wide, a width of 50 becomes 60 + 16 = 76, while a width of 100 stays.
  const QFontMetrics header = list.horizontalHeader()->fontMetrics();
  const QFontMetrics cells = list.fontMetrics();
  const ResultListModel& rows = list.Rows();
  for (size_t i = 0; i < widths.size(); ++i) {
    const QString title = rows.headerData(static_cast<int>(i), Qt::Horizontal).toString();
    widths[i] = std::max(widths[i], header.horizontalAdvance(title) + kTitlePadding);
  }
  for (const auto& [column, text] : wide)
    widths[column] = std::max(widths[column], cells.horizontalAdvance(text) + kTitlePadding);
  return widths;
}

// The stored widths; a missing or damaged one takes the default: the
// table's, scaled for the list's font as the main list's defaults are. A
// column shows its title whole in the interface language (and the status
// column its words): a narrower width, stored or default, is widened to
// that, so widths stored under one language still fit the other's titles.
// A column stored at 0 stays hidden.
std::vector<int32_t> StoredWidths(const CListViewEx& list) {
  // Column 1 is the status cell, the one ShownTexts rewrites in the interface language.
  std::vector<std::pair<size_t, QString>> statusWords;
  for (DiffStatus status : kDiffStatusOrder) statusWords.emplace_back(1, StatusText(status));
  // Starting from zeros gives the bare minimum of each column, held apart from the stored values
  // so that a stored 0 is not widened.
  const std::vector<int32_t> fitting =
      FittingWidths(list, std::vector<int32_t>(kDiffColumnCount, 0), statusWords);

  const double ratio = DigitWidthRatio(list.font());
  platform::SettingsProfile profile;
  std::vector<int32_t> widths;
  for (size_t i = 0; i < kDiffColumnCount; ++i) {
    // The default of -1 tells a missing entry from a stored 0. If the title needs 76, a stored 40
    // gives 76; a value above kMaxStoredColumnWidth is dropped for the scaled default.
    const int32_t stored = profile.GetProfileInt(kSectionDiffView, EntryName(i), -1);
    if (stored == 0) {
      widths.push_back(0);
      continue;
    }
    const int32_t width = stored > 0 && stored <= kMaxStoredColumnWidth
                              ? stored
                              : static_cast<int32_t>(std::lround(kDiffColumns[i].width * ratio));
    widths.push_back(std::max(width, fitting[i]));
  }
  return widths;
}

// Worked out afresh for each window, as SaveWidths stores only the row list's widths. At a ratio
// of 1.25 the folder column starts at 200 and the others at 63 (62.5 rounded), before their titles
// widen them.
std::vector<int32_t> SummaryWidths(const CListViewEx& list) {
  const double ratio = DigitWidthRatio(list.font());
  std::vector<int32_t> widths = {static_cast<int32_t>(std::lround(kSummaryFolderWidth * ratio))};
  for (size_t i = 1; i < kSummaryColumnCount; ++i)
    widths.push_back(static_cast<int32_t>(std::lround(50 * ratio)));
  return FittingWidths(list, std::move(widths));
}

QString Number(int64_t n) { return QString::number(n); }

}  // namespace

CDiffFrame::CDiffFrame(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName(QString::fromLatin1(kObjectName));
  // Qt deletes the window once it is closed, so it must be created with new and not be held by an
  // owning pointer.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(4, 2, 4, 0);
  m_changedOnly = new QCheckBox(UiText(kChangedOnly), central);
  m_changedOnly->setObjectName(QString::fromLatin1(kChangedOnlyName));
  m_changedOnly->setChecked(true);
  bar->addWidget(m_changedOnly);
  bar->addStretch(1);
  layout->addLayout(bar);

  auto* splitter = new QSplitter(Qt::Vertical, central);
  splitter->setChildrenCollapsible(false);
  m_summary = new CListViewEx(SummaryColumns(), {}, splitter);
  m_summary->setObjectName(QString::fromLatin1(kSummaryName));
  m_summary->ApplyColumnWidths(SummaryWidths(*m_summary));
  m_list = new CListViewEx(DiffListColumns(), {}, splitter);
  m_list->ApplyColumnWidths(StoredWidths(*m_list));
  splitter->addWidget(m_summary);
  splitter->addWidget(m_list);
  // Room for the header, the lines, the horizontal scroll bar and the frame above and below. With
  // 24, 20, 16 and 1 pixels that is 24 + 100 + 16 + 2 = 142, and the list asks for 568.
  const int lineHeight = m_summary->verticalHeader()->defaultSectionSize();
  const int summaryHeight =
      m_summary->horizontalHeader()->sizeHint().height() + lineHeight * kSummaryLines +
      m_summary->horizontalScrollBar()->sizeHint().height() + 2 * m_summary->frameWidth();
  splitter->setSizes({summaryHeight, summaryHeight * 4});
  // Height gained when the window grows goes to the rows; the summary keeps its own.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter, 1);

  m_totalsLabel = new QLabel(central);
  m_totalsLabel->setObjectName(QString::fromLatin1(kTotalsName));
  m_totalsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_totalsLabel->setWordWrap(true);
  m_totalsLabel->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(m_totalsLabel);
  setCentralWidget(central);
  // Connected after the box is checked and the list exists, because Refill writes to the list.
  connect(m_changedOnly, &QCheckBox::toggled, this, [this] {
    Refill();
    UpdateTitle();
  });

  QMenu* file = menuBar()->addMenu(UiText(kFileMenu));
  file->addAction(UiText(kSaveCsvItem), this, &CDiffFrame::OnSaveCsv);
  file->addAction(UiText(kPrintItem), this, &CDiffFrame::OnPrint);
  file->addAction(UiText(kPreviewItem), this, &CDiffFrame::OnPrintPreview);
  file->addSeparator();
  file->addAction(UiText(kCloseItem), this, &CDiffFrame::close);

  m_status = new CRunStatus(this, kMessageName, kCancelName, [this] { Cancel(); });

  m_drainTimer = new QTimer(this);
  m_drainTimer->setInterval(kDrainMilliseconds);
  connect(m_drainTimer, &QTimer::timeout, this, &CDiffFrame::Drain);

  m_totalsLabel->setText(TotalsText());
  resize(1000, 600);
}

// The worker uses the mutex, the pending vectors and both sides, so it is joined before any member
// goes; destroying a joinable std::thread would also end the program. The list is a child widget
// that the base class frees later, so its widths can still be read here.
CDiffFrame::~CDiffFrame() {
  StopWorker();
  SaveWidths();
}

// Opens both versions before anything else. If that fails, the user sees the reason and no worker
// or timer has been started.
bool CDiffFrame::Start(const DiffSetup& setup, const DiffTargets& targets,
                       const ExclusionSettings& exclusion) {
  DiffVersions versions;
  QString message;
  if (!OpenDiffVersions(setup, exclusion, &versions, &message)) {
    platform::ShowMessage(message, this);
    return false;
  }
  Start(std::move(versions), setup, targets);
  return true;
}

// REQUIRES: no worker is running, since assigning to a joinable std::thread ends the program.
// Rows, totals and flags are not cleared here, so a window is meant for one comparison.
void CDiffFrame::Start(DiffVersions versions, const DiffSetup& setup, const DiffTargets& targets) {
  m_oldSide = std::move(versions.oldSide);
  m_newSide = std::move(versions.newSide);
  m_title = versions.oldName + QStringLiteral(" → ") + versions.newName;
  UpdateTitle();

  m_options = DiffRunOptions{};
  m_options.line.ignoreSpace = setup.ignoreSpace;
  m_options.targets = targets;
  m_options.renames = true;
  // hardware_concurrency may return 0 when the number is unknown; one job is used then.
  m_options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  m_options.cancel = &m_cancel;

  m_status->SetMessage(UiText(kRunning, 0).arg(0));
  m_status->Started();
  m_drainTimer->start();
  // Both callbacks run off the window's thread, so they touch no widget and only copy into the
  // pending vectors under the lock. The sides, m_options and m_cancel are used by reference, so
  // they must stay in place until the join.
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
    // Set last, after RunDiff has returned, so that a true value means no more rows or problems
    // will be pushed.
    m_done.store(true);
  });
}

// Only asks the worker to stop and returns at once; a later Drain sees m_done and calls Finish.
// m_cancelled is kept for the closing message, m_cancel is what the worker reads. Rows already
// found stay.
void CDiffFrame::Cancel() {
  if (!IsRunning()) return;
  m_cancelled = true;
  m_cancel.store(true);
}

bool CDiffFrame::ChangedOnly() const { return m_changedOnly->isChecked(); }

// Goes through the check box, whose toggled signal refills the list and the title; setting the
// value it already has does nothing.
void CDiffFrame::SetChangedOnly(bool changedOnly) { m_changedOnly->setChecked(changedOnly); }

// Only the status counts here: a kRenamed row shows even if none of its lines differ.
bool CDiffFrame::Shows(const DiffRow& row) const {
  return !ChangedOnly() || row.status != DiffStatus::kUnchanged;
}

// Replaces just the status word with the interface language's. The CSV export calls
// MakeDiffRowTexts directly and so keeps the core's word.
DiffRowTexts CDiffFrame::ShownTexts(const DiffRow& row) {
  DiffRowTexts texts = MakeDiffRowTexts(row);
  texts[1] = StatusText(row.status).toStdString();
  return texts;
}

// Rebuilds the list from m_rows without comparing again. During a run this fits with Drain, which
// applies the same Shows test to the rows it adds later.
void CDiffFrame::Refill() {
  std::vector<DiffRowTexts> texts;
  for (const DiffRow& row : m_rows)
    if (Shows(row)) texts.push_back(ShownTexts(row));
  m_list->Rows().Clear();
  m_list->Rows().AppendRows(texts);
}

// The groups hold every row, so the summary also counts unchanged files that the check box hides
// from the list.
void CDiffFrame::UpdateSummary() {
  std::vector<DiffSummaryTexts> lines;
  for (const DiffGroup& group : m_groups.Lines()) lines.push_back(MakeDiffSummaryTexts(group));
  // Filled anew as lines come (a new folder may fall between two others);
  // where the pane was scrolled to stays.
  const int scrolled = m_summary->verticalScrollBar()->value();
  m_summary->Rows().Clear();
  m_summary->Rows().AppendRows(lines);
  m_summary->verticalScrollBar()->setValue(scrolled);
}

QString CDiffFrame::DocumentTitle() const {
  QString title = UiText(kWindowTitle).arg(m_title);
  if (ChangedOnly()) title += UiText(kChangedOnlyTitle);
  return title;
}

void CDiffFrame::UpdateTitle() { setWindowTitle(DocumentTitle()); }

void CDiffFrame::Drain() {
  // Read before taking the rows: rows pushed before the worker said it is
  // done are then surely in this batch.
  const bool done = m_done.load();
  std::vector<DiffRow> rows;
  std::vector<DiffProblem> problems;
  {
    // Swapping keeps the lock short: the worker does not wait while texts are made and widgets
    // filled.
    std::lock_guard lock(m_mutex);
    rows.swap(m_pendingRows);
    problems.swap(m_pendingProblems);
  }
  if (!rows.empty()) {
    std::vector<DiffRowTexts> texts;
    texts.reserve(rows.size());
    for (DiffRow& row : rows) {
      m_totals.Add(row);
      m_groups.Add(row);
      if (Shows(row)) texts.push_back(ShownTexts(row));
      // Moved last, because the totals, the groups and the texts above still read the row.
      m_rows.push_back(std::move(row));
    }
    m_list->Rows().AppendRows(texts);
    UpdateSummary();
    m_totalsLabel->setText(TotalsText());
  }
  m_problems.insert(m_problems.end(), problems.begin(), problems.end());
  if (done) {
    Finish();
  } else {
    m_status->SetMessage(UiText(kRunning, m_totals.files).arg(m_totals.files));
  }
}

// The timer stops first: m_done stays true, so a tick handled while the message box is open would
// run Finish again. The sides are freed only after the join, as the worker reads them.
void CDiffFrame::Finish() {
  m_drainTimer->stop();
  if (m_worker.joinable()) m_worker.join();
  m_oldSide.reset();
  m_newSide.reset();
  m_status->Ended();
  m_status->SetMessage(
      UiText(m_cancelled ? kCancelled : kDone, m_totals.files).arg(m_totals.files));
  m_totalsLabel->setText(TotalsText());
  if (!m_problems.empty()) {
    QStringList named;
    // With 25 problems the message gives the count 25, names 20 and ends with "..."; with exactly
    // 20 it names them all and adds nothing.
    for (size_t i = 0; i < m_problems.size() && i < kProblemsNamed; ++i)
      named << QString::fromStdString(m_problems[i].path + ": " + m_problems[i].reason);
    if (m_problems.size() > kProblemsNamed) named << QStringLiteral("...");
    platform::ShowMessage(UiText(kProblems, static_cast<int64_t>(m_problems.size()))
                              .arg(m_problems.size())
                              .arg(named.join(QLatin1Char('\n'))),
                          this);
  }
  // Emitted after the message, so listeners find the worker joined and the rows complete.
  emit finished();
}

// Blocks until the worker notices the flag and ends. Rows still pending are not taken and Finish
// is not run. A second call, as when the destructor follows closeEvent, finds nothing to join and
// returns.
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
  const auto files = [this](DiffStatus status) { return Number(m_totals.Files(status)); };
  // The many-argument arg replaces its places in one pass: the first call fills %1 to %9, the
  // second %10 to %16. It takes strings, hence Number.
  return UiText(kTotalsFormat, m_totals.files)
      .arg(Number(m_totals.files), files(DiffStatus::kAdded), files(DiffStatus::kDeleted),
           files(DiffStatus::kChanged), files(DiffStatus::kRenamed), files(DiffStatus::kUnchanged),
           Number(effective.added), Number(effective.changed), Number(effective.deleted))
      .arg(Number(comment.added), Number(comment.changed), Number(comment.deleted),
           Number(blank.added), Number(blank.changed), Number(blank.deleted),
           Number(c.reclassified));
}

void CDiffFrame::OnSaveCsv() {
  // The rows the list shows, with the texts the export always has (the
  // core's, whatever the interface language).
  QString title = UiText(kSaveCsvTitle);
  if (ChangedOnly()) title += UiText(kChangedOnlyTitle);
  const QString path = platform::GetSaveFilePath(this, title);
  // An empty path means no file was chosen, and nothing is written.
  if (path.isEmpty()) return;
  std::string text = DiffCsvHeaderLine();
  text += kCsvLineEnd;
  // Taken from m_rows and not from the list, but through the same Shows test, so the file has the
  // listed rows in the order they arrived. During a run it holds those drained so far.
  for (const DiffRow& row : m_rows) {
    if (!Shows(row)) continue;
    text += DiffCsvLine(MakeDiffRowTexts(row));
    text += kCsvLineEnd;
  }
  const CsvFile file = EncodeCsvText(text);
  const SaveResult result = SaveFileBytes(PathBytes(path), file.bytes);
  if (!result.ok())
    platform::ShowFileError(UiText(kCannotWrite).arg(path, QString::fromStdString(result.reason)),
                            this);
}

// Made on first use and kept with the window, so settings chosen in one print or preview are still
// there for the next.
QPrinter& CDiffFrame::SessionPrinter() {
  if (!m_sessionPrinter) m_sessionPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *m_sessionPrinter;
}

// The layout is reset and the list and title are set again each time, since rows, widths or the
// check box may have changed since the last print. Leaving the dialog without accepting prints
// nothing.
void CDiffFrame::OnPrint() {
  QPrinter& printer = SessionPrinter();
  m_printer.ResetLayout();
  m_printer.SetListCtrl(m_list);
  m_printer.SetTitle(DocumentTitle());
  if (!platform::RunPrintDialog(&printer, this)) return;
  const CListPrinter::Outcome outcome = m_printer.PrintWithProgress(printer, DocumentTitle(), this);
  if (outcome == CListPrinter::Outcome::kFailed) platform::ShowMessage(UiText(kPrintFailed), this);
}

void CDiffFrame::OnPrintPreview() {
  // On the window's printer, so what is chosen there is what its print
  // button prints with.
  QPrinter& printer = SessionPrinter();
  m_printer.ResetLayout();
  m_printer.SetListCtrl(m_list);
  m_printer.SetTitle(DocumentTitle());
  printer.setDocName(DocumentTitle());
  // The preview's print button runs OnPrint, so it brings up the print dialog and reports a
  // failure just as the menu item does.
  platform::RunPrintPreview(&printer, m_printer.PreviewPages(), this, [this] { OnPrint(); });
  m_printer.EndPrinting();
}

// Runs when a window is destroyed, so with several open the last one to go decides the widths the
// next one reads.
void CDiffFrame::SaveWidths() {
  const std::vector<int32_t> widths = m_list->ColumnWidthList();
  platform::SettingsProfile profile;
  for (size_t i = 0; i < widths.size(); ++i)
    profile.WriteProfileInt(kSectionDiffView, EntryName(i), widths[i]);
}

// Stops the worker before the close is accepted, because the deletion comes later and the timer
// could otherwise still fill a closed window.
void CDiffFrame::closeEvent(QCloseEvent* event) {
  StopWorker();
  QMainWindow::closeEvent(event);
}

}  // namespace quorvix
