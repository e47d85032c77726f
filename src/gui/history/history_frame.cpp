/*
 * Counts a repository's history on a worker thread and shows its points as they arrive in a chart
 * above a table, then saves or prints what is shown. Start launches the worker, which touches no
 * widget: it queues points under m_mutex and reports its state through atomics. A timer on the
 * window's thread calls Drain, which moves the queue into the table, the chart and m_points, and
 * calls Finish once the worker has said it is done. Cancel only raises a flag, so a cancelled run
 * still ends through Drain and Finish, whereas StopWorker raises the flag and waits, for closing
 * and destruction. Saving and printing work from the points drained so far.
 */
#include "gui/history/history_frame.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QTimer>
#include <algorithm>
#include <string>
#include <utility>

#include "core/listfile/csv_export.h"
#include "core/listfile/list_file_io.h"
#include "gui/history/history_chart.h"
#include "gui/history/history_setup_dlg.h"
#include "gui/history/history_table.h"
#include "gui/widgets/list_view_ex.h"
#include "gui/widgets/result_list_model.h"
#include "gui/widgets/run_status.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/path_text.h"
#include "platform/print_dialog.h"
#include "platform/ui_text.h"

namespace quorvix {

using platform::PathBytes;
using platform::UiText;

namespace {

// QT_TRANSLATE_NOOP only marks a text for translation and leaves it unchanged, so every use has to
// pass through UiText.
constexpr char kWindowTitle[] = QT_TRANSLATE_NOOP("Quorvix", "推移グラフ - %1");
constexpr char kFileMenu[] = QT_TRANSLATE_NOOP("Quorvix", "ﾌｧｲﾙ(&F)");
constexpr char kSavePngItem[] = QT_TRANSLATE_NOOP("Quorvix", "グラフをPNGで保存(&G)...");
constexpr char kSaveSvgItem[] = QT_TRANSLATE_NOOP("Quorvix", "グラフをSVGで保存(&S)...");
constexpr char kSaveCsvItem[] = QT_TRANSLATE_NOOP("Quorvix", "計測点の一覧をCSVで保存(&V)...");
constexpr char kPrintItem[] = QT_TRANSLATE_NOOP("Quorvix", "印刷(&P)...");
constexpr char kPreviewItem[] = QT_TRANSLATE_NOOP("Quorvix", "印刷プレビュー(&W)");
constexpr char kCloseItem[] = QT_TRANSLATE_NOOP("Quorvix", "閉じる(&C)");
constexpr char kSavePngTitle[] = QT_TRANSLATE_NOOP("Quorvix", "グラフをPNG形式で保存");
constexpr char kSaveSvgTitle[] = QT_TRANSLATE_NOOP("Quorvix", "グラフをSVG形式で保存");
constexpr char kSaveCsvTitle[] = QT_TRANSLATE_NOOP("Quorvix", "計測点の一覧をCSV形式で保存");
constexpr char kHead[] = QT_TRANSLATE_NOOP("Quorvix", "HEAD までのすべて");
constexpr char kStarting[] = QT_TRANSLATE_NOOP("Quorvix", "履歴を読んでいます...");
constexpr char kRunning[] = QT_TRANSLATE_NOOP("Quorvix", "計測しています... %1 / %2 点");
constexpr char kDone[] = QT_TRANSLATE_N_NOOP("Quorvix", "計測が終わりました。%1 点");
constexpr char kCancelled[] = QT_TRANSLATE_N_NOOP("Quorvix", "計測を中止しました。%1 点");
constexpr char kStoppedEarly[] = QT_TRANSLATE_N_NOOP("Quorvix", "計測は途中で終わりました。%1 点");
constexpr char kNoRepository[] = QT_TRANSLATE_NOOP("Quorvix", "gitリポジトリではありません。\n%1");
constexpr char kBadRange[] =
    QT_TRANSLATE_NOOP("Quorvix", "範囲または除外パターンが正しくありません。\n%1");
constexpr char kEmptyRange[] =
    QT_TRANSLATE_NOOP("Quorvix", "範囲に計測するコミットがありません。\n%1");
// %1 takes the count and %2 the detail, so Finish must call arg in that order.
constexpr char kShallow[] = QT_TRANSLATE_N_NOOP(
    "Quorvix", "履歴は浅いクローンの境界で途切れています。境界より後の %1 点を表示します。\n%2");
constexpr char kDamaged[] = QT_TRANSLATE_N_NOOP(
    "Quorvix", "読めないオブジェクトがありました。それまでの %1 点を表示します。\n%2");
constexpr char kCannotWrite[] =
    QT_TRANSLATE_NOOP("Quorvix", "ファイルを保存できませんでした。\n%1\n%2");
constexpr char kCannotDraw[] = QT_TRANSLATE_NOOP("Quorvix", "グラフを描けませんでした。");
constexpr char kPrintFailed[] = QT_TRANSLATE_NOOP("Quorvix", "印刷できませんでした。");

// How often points move from the worker into the window.
constexpr int kDrainMilliseconds = 50;
// The table's column widths at 96 dpi.
constexpr int32_t kColumnWidths[kHistoryColumnCount] = {100, 170, 260, 120, 70, 90,
                                                        110, 90,  70,  140, 140};

}  // namespace

CHistoryFrame::CHistoryFrame(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName(QString::fromLatin1(kObjectName));
  // Closing deletes the window, so it must be created with new, and pointers to it go stale once
  // it has closed.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  m_chart = new CHistoryChart(splitter);
  m_list = new CListViewEx(HistoryListColumns(), kColumnWidths, splitter);
  splitter->addWidget(m_chart);
  splitter->addWidget(m_list);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  setCentralWidget(splitter);

  QMenu* file = menuBar()->addMenu(UiText(kFileMenu));
  file->addAction(UiText(kSavePngItem), this, &CHistoryFrame::OnSavePng);
  file->addAction(UiText(kSaveSvgItem), this, &CHistoryFrame::OnSaveSvg);
  file->addAction(UiText(kSaveCsvItem), this, &CHistoryFrame::OnSaveCsv);
  file->addSeparator();
  file->addAction(UiText(kPrintItem), this, &CHistoryFrame::OnPrint);
  file->addAction(UiText(kPreviewItem), this, &CHistoryFrame::OnPrintPreview);
  file->addSeparator();
  file->addAction(UiText(kCloseItem), this, &CHistoryFrame::close);

  m_status = new CRunStatus(this, kMessageName, kCancelName, [this] { Cancel(); });

  m_drainTimer = new QTimer(this);
  m_drainTimer->setInterval(kDrainMilliseconds);
  connect(m_drainTimer, &QTimer::timeout, this, &CHistoryFrame::Drain);
  resize(1000, 720);
}

// Covers a window destroyed without being closed. The worker uses this object's members, and
// destroying a std::thread that is still joinable ends the program.
CHistoryFrame::~CHistoryFrame() { StopWorker(); }

// Meant for one run per window: m_cancel, m_done and m_points are not reset here, and assigning to
// m_worker while it is joinable would end the program.
void CHistoryFrame::Start(const HistorySetup& setup, const TargetSelection& targets,
                          const ExclusionSettings& exclusion) {
  m_title = setup.repository + QStringLiteral(" ") +
            (setup.range.isEmpty() ? UiText(kHead) : setup.range);
  setWindowTitle(UiText(kWindowTitle).arg(m_title));

  m_request = HistoryRequest{};
  m_request.repoDir = PathBytes(setup.repository);
  m_request.range = setup.range.toStdString();
  m_request.points = setup.Points();
  m_request.targets = targets;
  m_request.exclusion = exclusion;
  m_request.jobs = 0;  // one counting thread per core, as a count has
  // The worker reads this flag through the pointer while it runs, so the window may not go away
  // before the thread is joined.
  m_request.cancel = &m_cancel;
  m_request.progress = [this](size_t done, size_t total) {
    // The total is stored before the count. Drain reads them the other way round, so any count it
    // sees already has its total.
    m_totalCount.store(total);
    m_doneCount.store(done);
  };

  m_status->SetMessage(UiText(kStarting));
  m_status->Started();
  m_drainTimer->start();
  m_worker = std::thread([this] {
    HistoryOutcome outcome;
    try {
      // Runs on the worker, where widgets must not be touched, so a point is only queued. The
      // callback returns true every time; a stop goes through m_cancel instead.
      outcome = RunHistory(m_request, [this](const HistoryPoint& point) {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(point);
        return true;
      });
    } catch (const std::bad_alloc&) {
      // An exception leaving a thread's function would end the program, so running out of memory
      // is turned into an outcome. Points queued before it are still shown.
      outcome.stop = HistoryStop::kDamaged;
      outcome.message = "out of memory";
    }
    {
      std::lock_guard lock(m_mutex);
      m_workerOutcome = std::move(outcome);
    }
    // Set last: whoever reads true can rely on the outcome and every point being in place, and on
    // join returning almost at once.
    m_done.store(true);
  });
}

// Returns at once without waiting. IsRunning stays true until Finish has joined the thread, so the
// window still counts as running for a moment after the worker's last step.
void CHistoryFrame::Cancel() {
  if (!IsRunning()) return;
  m_cancel.store(true);
}

void CHistoryFrame::Drain() {
  // Read before taking the points: points pushed before the worker said it
  // is done are then surely in this batch.
  const bool done = m_done.load();
  // Swapping holds the lock only briefly, so the worker can go on queuing while the rows are built
  // and drawn.
  std::vector<HistoryPoint> points;
  {
    std::lock_guard lock(m_mutex);
    points.swap(m_pending);
  }
  if (!points.empty()) {
    std::vector<HistoryRowTexts> rows;
    rows.reserve(points.size());
    for (const HistoryPoint& point : points)
      rows.push_back(MakeHistoryRowTexts(point, kHistoryShortCommitDigits));
    m_list->Rows().AppendRows(rows);
    m_chart->AppendPoints(points);
    // Must come last, because it moves the points out of the batch that the table and the chart
    // have just read.
    m_points.insert(m_points.end(), std::make_move_iterator(points.begin()),
                    std::make_move_iterator(points.end()));
  }
  // Tested after the batch is shown, so the last points are in m_points when Finish counts them.
  if (done) {
    Finish();
  } else if (m_totalCount.load() > 0) {
    // Until the total is known the starting message stays; after that it reads, for example, 12 /
    // 40.
    m_status->SetMessage(UiText(kRunning)
                           .arg(static_cast<qulonglong>(m_doneCount.load()))
                           .arg(static_cast<qulonglong>(m_totalCount.load())));
  }
}

void CHistoryFrame::Finish() {
  // Stopped before anything else: m_done stays true, so a further tick, such as one during a
  // message box's own event loop, would call Finish again.
  m_drainTimer->stop();
  // After the join IsRunning is false, which handlers of finished() can rely on.
  if (m_worker.joinable()) m_worker.join();
  {
    std::lock_guard lock(m_mutex);
    m_outcome = m_workerOutcome;
  }
  m_status->Ended();
  const int64_t count = static_cast<int64_t>(m_points.size());
  const QString detail = QString::fromStdString(m_outcome.message);
  QString message;
  // The first three results set only the status bar. The others fill message, which then also
  // brings up a message box.
  switch (m_outcome.stop) {
    case HistoryStop::kNone:
    case HistoryStop::kStoppedByCaller:
      m_status->SetMessage(UiText(kDone, count).arg(count));
      break;
    case HistoryStop::kCancelled:
      m_status->SetMessage(UiText(kCancelled, count).arg(count));
      break;
    case HistoryStop::kNoRepository:
      message = UiText(kNoRepository).arg(detail);
      break;
    case HistoryStop::kBadRange:
      message = UiText(kBadRange).arg(detail);
      break;
    case HistoryStop::kEmptyRange:
      message = UiText(kEmptyRange).arg(detail);
      break;
    case HistoryStop::kShallow:
      // The detail goes in last, so a percent sign in it is not taken for a place marker.
      message = UiText(kShallow, count).arg(count).arg(detail);
      break;
    case HistoryStop::kDamaged:
      message = UiText(kDamaged, count).arg(count).arg(detail);
      break;
  }
  if (!message.isEmpty()) {
    m_status->SetMessage(UiText(kStoppedEarly, count).arg(count) + QStringLiteral(" ") + detail);
    platform::ShowMessage(message, this);
  }
  emit finished();
}

// Blocks until the worker notices the flag; without the flag the join would last for the whole
// history. Finish does not run on this path, so finished() is not emitted and points still queued
// are not shown. A second call finds nothing to join and returns.
void CHistoryFrame::StopWorker() {
  if (!m_worker.joinable()) return;
  m_cancel.store(true);
  m_worker.join();
  m_drainTimer->stop();
}

QByteArray CHistoryFrame::PngBytes() const {
  const QImage image = m_chart->Render(QSize(kExportWidth, kExportHeight));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // An empty result means failure, which SaveBytes reports after a path has been chosen.
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

QByteArray CHistoryFrame::SvgBytes() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(kExportWidth, kExportHeight));
  // With the view box equal to the size, one painter unit is one SVG unit.
  generator.setViewBox(QRect(0, 0, kExportWidth, kExportHeight));
  generator.setTitle(windowTitle());
  QPainter painter;
  if (!painter.begin(&generator)) return {};
  CHistoryChart::Paint(painter, QRectF(0, 0, kExportWidth, kExportHeight), m_points,
                       m_chart->font());
  // The generator writes its document to the buffer when painting ends, so this has to precede the
  // return.
  painter.end();
  return bytes;
}

// The bytes are made before the dialog opens, so the file holds the points as they stood when the
// command was chosen, even if the run adds more meanwhile.
void CHistoryFrame::SaveBytes(const QString& title, const QString& suffix,
                              const QByteArray& bytes) {
  const QString path = platform::GetSaveFilePath(this, title, QStringLiteral("history") + suffix);
  if (path.isEmpty()) return;
  if (bytes.isEmpty()) {
    platform::ShowMessage(UiText(kCannotDraw), this);
    return;
  }
  // Replaced whole or not at all: a failure keeps the file that stood there.
  const SaveResult result =
      SaveFileBytes(PathBytes(path), std::string_view(bytes.constData(), bytes.size()));
  // Both texts go into one arg call, so a "%2" inside the path is not replaced by the reason.
  if (!result.ok())
    platform::ShowFileError(UiText(kCannotWrite).arg(path, QString::fromStdString(result.reason)),
                            this);
}

void CHistoryFrame::OnSavePng() {
  SaveBytes(UiText(kSavePngTitle), QStringLiteral(".png"), PngBytes());
}

void CHistoryFrame::OnSaveSvg() {
  SaveBytes(UiText(kSaveSvgTitle), QStringLiteral(".svg"), SvgBytes());
}

void CHistoryFrame::OnSaveCsv() {
  const CsvFile file = EncodeCsvText(HistoryCsvText(m_points));
  SaveBytes(UiText(kSaveCsvTitle), QStringLiteral(".csv"),
            QByteArray(file.bytes.data(), static_cast<qsizetype>(file.bytes.size())));
}

// Made on first use and kept with the window, so choices made in one print or preview carry over
// to the next.
QPrinter& CHistoryFrame::SessionPrinter() {
  if (!m_sessionPrinter) m_sessionPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *m_sessionPrinter;
}

platform::PreviewPages CHistoryFrame::Pages() {
  // Page 1 is the chart under the title; the table's pages follow, as the
  // list printer lays them out. Every page's footer counts the chart's page
  // with the table's.
  m_printer.ResetLayout();
  m_printer.SetListCtrl(m_list);
  m_printer.SetTitle(windowTitle());
  m_printer.SetPagesBefore(1);
  platform::PreviewPages pages;
  // Shared by the two callbacks, which outlive this call: layOut fills in the size and resolution
  // and drawPage reads them, so layOut must run first.
  auto pageSize = std::make_shared<QSizeF>();
  auto dpi = std::make_shared<double>(96.0);
  pages.layOut = [this, pageSize, dpi](QPaintDevice& device, QSize size) {
    *pageSize = QSizeF(size);
    *dpi = std::max(1, device.logicalDpiY());
    // A table of 3 pages gives 4 in all, and page 2 of the document is page 1 of the table.
    return 1 + m_printer.BeginPrinting(device, size);
  };
  pages.drawPage = [this, pageSize, dpi](QPainter& painter, int page) {
    if (page > 1) {
      m_printer.PrintPage(painter, page - 1);
      return;
    }
    // Drawn at 96 units an inch, as on the screen, scaled to the device.
    const double scale = *dpi / 96.0;
    painter.save();
    painter.scale(scale, scale);
    const QRectF area(0, 0, pageSize->width() / scale, pageSize->height() / scale);
    QFont titleFont = m_chart->font();
    titleFont.setPixelSize(16);
    painter.setFont(titleFont);
    const double titleHeight = QFontMetricsF(titleFont).height() * 1.6;
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
    // Above the footer, which the list printer draws as on the table's pages.
    const double footerTop = m_printer.Layout().footer.top / scale;
    // Takes the tightest of three limits, and never less than 0 on a tiny page. On a page of 800
    // by 1100 units with a title of 32 and the footer at 1050, they are 1068, 480 and 1018, so the
    // chart is 480 high.
    const double chartHeight = std::max(
        0.0, std::min({area.height() - titleHeight, area.width() * 0.6, footerTop - titleHeight}));
    CHistoryChart::Paint(painter,
                         QRectF(area.left(), area.top() + titleHeight, area.width(), chartHeight),
                         m_points, m_chart->font());
    // Undone before the footer, since the list printer draws in device dots and would otherwise be
    // scaled as well.
    painter.restore();
    m_printer.PrintFooter(painter, 1);
  };
  return pages;
}

void CHistoryFrame::OnPrint() {
  QPrinter& printer = SessionPrinter();
  printer.setDocName(windowTitle());
  if (!platform::RunPrintDialog(&printer, this)) return;
  const bool printed = platform::DrawPagesOnPrinter(printer, Pages());
  // Called whether or not the printing worked, and before the failure is reported.
  m_printer.EndPrinting();
  if (!printed) platform::ShowMessage(UiText(kPrintFailed), this);
}

void CHistoryFrame::OnPrintPreview() {
  // On the window's printer, so what is chosen there is what its print
  // button prints with.
  QPrinter& printer = SessionPrinter();
  printer.setDocName(windowTitle());
  // The preview's print button runs OnPrint, so printing from there passes through the print
  // dialog too.
  platform::RunPrintPreview(&printer, Pages(), this, [this] { OnPrint(); });
  m_printer.EndPrinting();
}

void CHistoryFrame::closeEvent(QCloseEvent* event) {
  // Done before the base class handles the event, so the worker has ended by the time closing
  // deletes the window.
  StopWorker();
  QMainWindow::closeEvent(event);
}

}  // namespace quorvix
