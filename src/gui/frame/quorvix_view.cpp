#include "gui/frame/quorvix_view.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <new>
#include <vector>

#include "core/list/row_source.h"
#include "core/list/row_text.h"
#include "core/list/totals.h"
#include "core/listfile/csv_export.h"
#include "core/listfile/list_file_io.h"
#include "core/listfile/quor_element.h"
#include "gui/frame/shared_state.h"
#include "gui/frame/total_dlg.h"
#include "gui/frame/view_host.h"
#include "gui/widgets/result_list_model.h"
#include "gui/widgets/shown_texts.h"
#include "platform/app_identity.h"
#include "platform/command_ids.h"
#include "platform/command_table.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/path_text.h"
#include "platform/print_dialog.h"
#include "platform/shell_open.h"
#include "platform/ui_text.h"

namespace quorvix {

using namespace platform;

namespace {

constexpr char kClearQuestion[] =
    QT_TRANSLATE_NOOP("Quorvix", "表示項目すべて削除します。よろしいですか？");
constexpr char kNextVersionNotice[] =
    QT_TRANSLATE_NOOP("Quorvix", "次期バージョンをご期待ください。選択し直してください。");
constexpr char kUnderDevelopment[] = QT_TRANSLATE_NOOP("Quorvix", "開発中。");
constexpr char kSaveListTitle[] = QT_TRANSLATE_NOOP("Quorvix", "表示一覧を保存");
constexpr char kOpenListTitle[] = QT_TRANSLATE_NOOP("Quorvix", "保存した一覧ファイルを開く");
constexpr char kSaveCsvTitle[] = QT_TRANSLATE_NOOP("Quorvix", "表示一覧をCSV形式で保存");
// Saving: the file could not be created at all.
constexpr char kCannotWrite[] = QT_TRANSLATE_NOOP("Quorvix", "ファイルに書き込みできません。");
// Saving: the disk filled up while writing; %1 is the path.
constexpr char kDiskFull[] =
    QT_TRANSLATE_NOOP("Quorvix", "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。");
// Saving: another failure while writing; %1 is the path, %2 the cause.
constexpr char kWriteFailed[] =
    QT_TRANSLATE_NOOP("Quorvix", "%1 への書き込み中にｴﾗｰが発生しました。(%2)");
// Opening a list file, on the status bar: %1 is the path, %2 the cause or
// the number of rows read.
constexpr char kListUnreadable[] =
    QT_TRANSLATE_NOOP("Quorvix", "一覧ファイル %1 を開けません。(%2)");
constexpr char kListDamaged[] = QT_TRANSLATE_N_NOOP(
    "Quorvix", "一覧ファイル %1 は壊れています。読み込めた %2 件を表示しました。");
constexpr char kListOutOfMemory[] = QT_TRANSLATE_N_NOOP(
    "Quorvix",
    "一覧ファイル %1 の途中でメモリが足りなくなりました。読み込めた %2 件を表示しました。");
// Printing could not be done (no printer, a file that cannot be written).
constexpr char kPrintFailed[] = QT_TRANSLATE_NOOP("Quorvix", "印刷できませんでした。");
constexpr char kNoPrinter[] = QT_TRANSLATE_NOOP("Quorvix", "プリンタが見つかりません。");

// The list's rows, read one at a time as a save or an export needs them.
class ListRowSource final : public RowSource {
 public:
  explicit ListRowSource(const ResultListModel& rows) : m_rows(rows) {}
  size_t RowCount() const override { return static_cast<size_t>(m_rows.rowCount()); }
  RowTexts Row(size_t row) const override { return m_rows.Texts(static_cast<int>(row)); }
  void RowInto(size_t row, RowTexts* texts) const override {
    for (size_t column = 0; column < kColumnCount; ++column)
      (*texts)[column].assign(m_rows.Text(static_cast<int>(row), static_cast<int>(column)));
  }

 private:
  const ResultListModel& m_rows;
};

// Rows of an opened list go into the list in pieces of this many, so a long
// list is never held twice over.
constexpr size_t kOpenedRowsPiece = 4096;

// Tells the user why `path` was not saved; the old file, if any, is whole.
void ShowSaveFailure(const QString& path, const SaveResult& result) {
  if (result.stage == SaveResult::Stage::kCreate) {
    ShowMessage(UiText(kCannotWrite));
  } else if (result.error == ENOSPC || result.error == EDQUOT) {  // no room left for this user
    ShowFileError(UiText(kDiskFull).arg(path));
  } else {
    ShowFileError(UiText(kWriteFailed).arg(path, QString::fromLocal8Bit(result.reason)));
  }
}

}  // namespace

CQuorvixView::CQuorvixView(ViewHost& host, QWidget* parent)
    : CListViewEx(parent), m_host(host), m_app(host.Shared()) {
  setObjectName(QStringLiteral("resultView"));
  // A click, a key or a selection made by a command all change what the
  // total may be asked for.
  connect(this, &CListViewEx::selectionInputHandled, this, &CQuorvixView::RecordSelectedCount);
  connect(this, &CListViewEx::rowActivated, this, &CQuorvixView::OnOpenRowFile);
  BuildCommandMap();
}

void CQuorvixView::BuildCommandMap() {
  auto needRows = [this](CommandState& state) { state.Enable(RowCount() > 0); };
  m_commands.On(kCmdTotal, [this] { OnTotal(); });
  m_commands.On(kCmdClear, [this] { OnClear(); });
  m_commands.OnUpdate(kCmdClear, needRows);
  m_commands.On(kCmdSelectAll, [this] { OnSelectAll(); });
  m_commands.OnUpdate(kCmdSelectAll, needRows);
  m_commands.On(kCmdRecount, [] { ShowMessage(UiText(kNextVersionNotice)); });
  m_commands.OnUpdate(kCmdRecount, needRows);
  m_commands.On(kCmdProjectSelect, [] { ShowMessage(UiText(kUnderDevelopment)); });
  m_commands.On(kCmdSaveList, [this] { OnSaveList(); });
  m_commands.OnUpdate(kCmdSaveList, needRows);
  m_commands.On(kCmdOpenList, [this] { OnOpenList(); });
  m_commands.On(kCmdSaveCsv, [this] { OnSaveCsv(); });
  m_commands.OnUpdate(kCmdSaveCsv, needRows);
  for (int print : {kCmdPrintList, kCmdPrint}) {
    m_commands.On(print, [this] { OnFilePrint(); });
    m_commands.OnUpdate(print, needRows);
  }
  m_commands.On(kCmdCopyToClipboard, [this] { OnCopyToClipboard(); });
  m_commands.OnUpdate(kCmdCopyToClipboard,
                      [this](CommandState& state) { state.Enable(SelectedCount() > 0); });
  m_commands.On(kCmdPrintPreview, [this] { OnFilePrintPreview(); });
  m_commands.OnUpdate(kCmdPrintPreview, needRows);
}

QPrinter& CQuorvixView::SessionPrinter() {
  if (!m_sessionPrinter) m_sessionPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *m_sessionPrinter;
}

QString CQuorvixView::DocumentName() const {
  // The window title less the program's name: the document's title.
  QString title = window()->windowTitle();
  const QString suffix = QStringLiteral(" - ") + QString::fromUtf8(kAppTitle);
  if (title.endsWith(suffix)) title.chop(suffix.size());
  return title;
}

CListPrinter::Outcome CQuorvixView::PrintWithProgress(QPrinter& printer) {
  return m_printer.PrintWithProgress(printer, DocumentName(), window());
}

void CQuorvixView::OnFilePrint() {
  QPrinter& printer = SessionPrinter();
  m_printer.ResetLayout();
  if (!RunPrintDialog(&printer, window())) return;
  if (PrintWithProgress(printer) == CListPrinter::Outcome::kFailed)
    ShowMessage(UiText(kPrintFailed));
}

void CQuorvixView::OnFilePrintPreview() {
  // The preview works on the session's printer, so what is chosen there
  // (the orientation, the paper) is what its print button prints with.
  QPrinter& printer = SessionPrinter();
  m_printer.ResetLayout();
  printer.setDocName(DocumentName());
  // The preview lays the list out on the printer and draws only the pages
  // in view.
  RunPrintPreview(&printer, m_printer.PreviewPages(), window(),
                  [this] { m_host.ExecuteCommand(kCmdPrint); });
  m_printer.EndPrinting();
}

bool CQuorvixView::PrintDirect(const QString& printerName) {
  QPrinter printer(QPrinter::HighResolution);
  m_printer.ResetLayout();
  if (!PrepareDirectPrinter(&printer, printerName)) {
    ShowMessage(UiText(kNoPrinter));
    return false;
  }
  const CListPrinter::Outcome outcome = PrintWithProgress(printer);
  if (outcome == CListPrinter::Outcome::kFailed) ShowMessage(UiText(kPrintFailed));
  return outcome == CListPrinter::Outcome::kPrinted;
}

void CQuorvixView::OnTotal() {
  if (RowCount() == 0) return;
  Totals totals;
  for (int row : SelectedRows())
    totals.AddRow(Rows().Text(row, 3), Rows().Text(row, 4), Rows().Text(row, 5));
  CTotalDlg dialog(ShownTotalsText(totals), window());
  RunModalDialog(dialog);
}

void CQuorvixView::OnClear() {
  // The selected count keeps its value until the next click, key, update
  // or select-all records it again.
  if (AskOkCancel(UiText(kClearQuestion))) Rows().Clear();
}

void CQuorvixView::OnSelectAll() {
  const int rows = RowCount();
  if (rows > 0) {
    if (SelectedCount() == rows) {
      ClearSelectedRows();
    } else {
      SelectAllRows();
    }
  }
  RecordSelectedCount();
}

void CQuorvixView::OnOpenRowFile(int row) {
  // What the desktop answers is not reported: a file that no program opens,
  // or that is gone, brings no message.
  OpenLocalFile(PathText(std::string(Rows().Text(row, 0))));
}

QString CQuorvixView::SelectedRowsText() const {
  const auto field = [](QString text) {
    for (QChar& c : text)
      if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    return text;
  };
  QString text;
  for (size_t column = 0; column < kColumnCount; ++column) {
    if (column > 0) text += u'\t';
    text += field(ShownColumnTitle(column));
  }
  text += u'\n';
  for (int row : SelectedRows()) {
    for (size_t column = 0; column < kColumnCount; ++column) {
      if (column > 0) text += u'\t';
      const std::string_view cell = Rows().Text(row, static_cast<int>(column));
      text += field(QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size())));
    }
    text += u'\n';
  }
  return text;
}

void CQuorvixView::OnCopyToClipboard() {
  if (SelectedCount() == 0) return;
  QGuiApplication::clipboard()->setText(SelectedRowsText());
}

void CQuorvixView::OnSaveList() {
  const QString path = GetSaveFilePath(window(), UiText(kSaveListTitle));
  if (path.isEmpty()) return;
  const SaveResult result = SaveListFile(PathBytes(path), ListRowSource(Rows()));
  if (!result.ok()) ShowSaveFailure(path, result);
}

void CQuorvixView::OnOpenList() {
  const QString path = GetOpenFilePath(window(), UiText(kOpenListTitle), QString());
  if (path.isEmpty()) return;
  // The entries become rows as they are read, a piece at a time, so a long
  // list is never held twice over.
  std::vector<RowTexts> piece;
  size_t shown = 0;
  const auto appendPiece = [&] {
    Rows().AppendRows(piece);
    shown += piece.size();
    piece.clear();
  };
  ListFileReadResult read;
  std::string error;
  const bool opened = LoadListFile(
      PathBytes(path),
      [&](CQuorElement&& element) {
        piece.push_back(ElementToRow(element));
        if (piece.size() == kOpenedRowsPiece) appendPiece();
      },
      &read, &error);
  if (!opened) {
    ShowStatus(UiText(kListUnreadable).arg(path, QString::fromLocal8Bit(error)));
    return;
  }
  try {
    appendPiece();
  } catch (const std::bad_alloc&) {
    read.status = ListFileStatus::kTooLarge;
  }
  if (read.status == ListFileStatus::kTooLarge) {
    // The rows appended so far stay; the rest did not fit in memory.
    ShowStatus(UiText(kListOutOfMemory, shown).arg(path).arg(shown));
  } else if (!read.ok()) {
    ShowStatus(UiText(kListDamaged, read.kept).arg(path).arg(read.kept));
  }
}

std::vector<CQuorElement> CQuorvixView::LoadListElements(const QString& path) {
  ListFileReadResult read;
  std::string error;
  if (!LoadListFile(PathBytes(path), &read, &error)) {
    ShowStatus(UiText(kListUnreadable).arg(path, QString::fromLocal8Bit(error)));
    return {};
  }
  if (!read.ok()) ShowStatus(UiText(kListDamaged, read.kept).arg(path).arg(read.kept));
  return std::move(read.elements);
}

void CQuorvixView::OnSaveCsv() {
  const QString path = GetSaveFilePath(window(), UiText(kSaveCsvTitle));
  if (path.isEmpty()) return;
  const SaveResult result = SaveCsvFile(PathBytes(path), ListRowSource(Rows()));
  if (!result.ok()) ShowSaveFailure(path, result);
}

void CQuorvixView::ShowStatus(const QString& text) {
  m_host.ShowStatus(text);
}

CQuorvixView::~CQuorvixView() = default;

void CQuorvixView::OnInitialUpdate() {
  OnUpdate();
  m_printer.SetListCtrl(this);
  m_printer.SetTitle(QString::fromUtf8(kAppTitle));
}

void CQuorvixView::OnUpdate() {
  Measurement record;
  record.m_strPath = m_app.m_strPath;
  record.m_fileStatus = m_app.m_fileStatus;
  record.m_nAllSteps = m_app.m_nAllSteps;
  record.m_nEffectiveSteps = m_app.m_nEffectiveSteps;
  record.m_nCommentLines = m_app.m_nCommentLines;
  const int32_t nLaunchMode = m_app.m_nLaunchMode;
  std::vector<std::string> sourceFiles;

  if (m_app.m_bColumnsSet != 1) {
    ApplyColumnWidths(ColumnWidthTable());
    m_app.m_bColumnsSet = 1;
  }

  if (nLaunchMode == kWorkspaceLaunchMode)
    CountWorkspace(m_app.m_strWorkspacePath, nLaunchMode, &sourceFiles, this);

  if (m_app.m_bNewResult == 1) {
    if (nLaunchMode == 1) {
      if (m_bBatch)
        m_pendingRows.push_back(MakeRowTexts(record));
      else
        Rows().AppendRow(MakeRowTexts(record));
    } else {
      // A project import would deliver its measurements here, C taken from
      // the waiting measurement. It delivers none, so the waiting
      // measurement is dropped.
      while (NextProjectResult(&record.m_strPath, &record.m_fileStatus, &record.m_nAllSteps,
                               &record.m_nEffectiveSteps) >= 1) {
        Rows().AppendRow(MakeRowTexts(record));
      }
    }
    m_app.m_bNewResult = 0;
  }

  RecordSelectedCount();
}

void CQuorvixView::FlushPendingRows() {
  if (m_pendingRows.empty()) return;
  Rows().AppendRows(m_pendingRows);
  m_pendingRows.clear();
}

void CQuorvixView::EndBatch() {
  FlushPendingRows();
  m_bBatch = false;
}

void CQuorvixView::OnActivateView(bool) {
  // Before the first update the columns do not hold the widths in use yet.
  if (m_app.m_bColumnsSet == 1) CaptureColumnWidths();
}

void CQuorvixView::RecordSelectedCount() {
  m_app.m_nSelCount = static_cast<uint32_t>(SelectedCount());
}

void CQuorvixView::WorkspaceUnreadable(const std::string&, const CountOutcome&) {
  platform::ShowMessage(ShownCoreText(kWorkspaceAccessMessage));
}

}  // namespace quorvix
