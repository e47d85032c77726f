/*
 * Prints a list view's rows with Qt: it measures fonts and columns on the target device, hands the
 * numbers to ComputePrintLayout, and draws the items that PlanPage and PlanFooter return.
 * BeginPrinting must come first, since it fills both m_layout and m_fonts. PrintDocument wraps the
 * sequence in a painter on a QPrinter and ends the job on each of its return paths, whereas the
 * preview callbacks leave EndPrinting to their user.
 */
#include "gui/widgets/list_printer.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <string_view>
#include <vector>

#include "core/print/page_plan.h"
#include "gui/widgets/list_view_ex.h"
#include "gui/widgets/printing_dlg.h"
#include "gui/widgets/qt_rect.h"
#include "gui/widgets/result_list_model.h"

namespace quorvix {

namespace {

// BeginPrinting makes a font for each role named here. DrawItems dereferences the font of an
// item's role without a check, so a role that a plan uses must be in this list.
constexpr PrintFontRole kRoles[] = {PrintFontRole::kTitle, PrintFontRole::kFooter,
                                    PrintFontRole::kHeading, PrintFontRole::kRow};

// Slot of a role in m_fonts; the enumerator values must stay below kRoleCount, as the array access
// is unchecked.
size_t RoleIndex(PrintFontRole role) { return static_cast<size_t>(role); }

// The length is passed explicitly because a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int SampleWidth(const QFontMetrics& metrics) {
  return metrics.horizontalAdvance(FromUtf8(kAverageWidthSample));
}

// The texts of the list as they are when a page is drawn.
class ListSource : public PrintSource {
 public:
  // A null list is allowed: both lookups then return an empty string.
  explicit ListSource(const CListViewEx* list) : m_list(list) {}

  std::string ColumnTitle(int column) const override {
    if (m_list == nullptr) return {};
    return m_list->Rows().headerData(column, Qt::Horizontal).toString().toStdString();
  }
  std::string CellText(int row, int column) const override {
    if (m_list == nullptr) return {};
    return std::string(m_list->Rows().Text(row, column));  // empty for a row that is gone
  }

 private:
  const CListViewEx* m_list;
};

int AlignmentFlags(PrintAlign align) {
  switch (align) {
    case PrintAlign::kTopLeft:
      return Qt::AlignLeft | Qt::AlignTop;
    case PrintAlign::kTopRight:
      return Qt::AlignRight | Qt::AlignTop;
    case PrintAlign::kCenterLeft:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
  // Reached for a value with no case above; top left is the fallback.
  return Qt::AlignLeft | Qt::AlignTop;
}

}  // namespace

CListPrinter::CListPrinter() { ResetLayout(); }

CListPrinter::~CListPrinter() = default;

void CListPrinter::SetListCtrl(CListViewEx* list) { m_list = list; }

// Stored as UTF-8, the form PlanPage is given; DrawItems turns texts back into QString.
void CListPrinter::SetTitle(const QString& title) { m_title = title.toUtf8().toStdString(); }

void CListPrinter::SetPagesBefore(int pages) { m_pagesBefore = std::max(0, pages); }

void CListPrinter::ResetLayout() {
  m_layout = PrintLayout{};
  for (std::optional<QFont>& font : m_fonts) font.reset();
}

const QFont* CListPrinter::Font(PrintFontRole role) const {
  const std::optional<QFont>& font = m_fonts[RoleIndex(role)];
  return font ? &*font : nullptr;
}

// The list's own font with the print face, the role's weight, upright, and
// an em height in device pixels; every other attribute stays the list's.
QFont CListPrinter::MakeFont(PrintFontRole role, int pixelsPerInchY) const {
  const PrintFont size = MakePrintFont(role, pixelsPerInchY);
  QFont font = m_list ? m_list->font() : QApplication::font();
  font.setFamily(FromUtf8(kPrintFontFace));
  // QFont takes only pixel sizes above 0, so a smaller height becomes 1.
  font.setPixelSize(std::max(1, size.height));
  font.setWeight(static_cast<QFont::Weight>(size.weight));
  font.setItalic(false);
  return font;
}

int CListPrinter::BeginPrinting(QPrinter& printer) {
  const QRectF page = printer.fullPage() ? printer.paperRect(QPrinter::DevicePixel)
                                         : printer.pageRect(QPrinter::DevicePixel);
  return BeginPrinting(printer, page.size().toSize());
}

int CListPrinter::BeginPrinting(QPaintDevice& device, QSize pageSize) {
  ResetLayout();
  for (const PrintFontRole role : kRoles) {
    // This loop must finish before the measuring below, since the metrics lambda dereferences the
    // font of its role.
    m_fonts[RoleIndex(role)] = MakeFont(role, device.logicalDpiY());
  }

  // Measured on the device itself, so a preview lays out as the printout.
  const auto metrics = [&](PrintFontRole role) {
    return QFontMetrics(*m_fonts[RoleIndex(role)], &device);
  };
  const QFontMetrics row = metrics(PrintFontRole::kRow);

  PrintMeasurements m;
  m.pageWidth = pageSize.width();
  m.pageHeight = pageSize.height();
  m.titleLineHeight = metrics(PrintFontRole::kTitle).height();
  m.footerLineHeight = metrics(PrintFontRole::kFooter).height();
  m.rowLineHeight = row.height();
  m.rowAverageWidth = AverageCharWidth(SampleWidth(row));
  // The column widths are screen pixels of the list; they are scaled by the
  // ratio of the row font's average width to the screen's, both taken by the
  // same sample rule so the ratio compares like with like. The screen's is
  // the application's default font on the screen.
  m.displayAverageWidth = AverageCharWidth(SampleWidth(QFontMetrics(QApplication::font())));

  // With no list, or one already destroyed, the row and column fields keep their defaults.
  if (m_list) {
    m.rowCount = m_list->RowCount();
    const std::vector<int32_t> widths = m_list->ColumnWidthList();
    m.columnWidths.assign(widths.begin(), widths.end());
    const QHeaderView* header = m_list->horizontalHeader();
    // columnOrder holds logical indexes by position, while columnWidths goes by logical index: if
    // the last of three columns were moved to the front, the order would be 2, 0, 1.
    for (int position = 0; position < header->count(); ++position) {
      m.columnOrder.push_back(header->logicalIndex(position));
    }
  }
  m_layout = ComputePrintLayout(m);
  return m_layout.pageCount;
}

// The row font stands for the whole job, as the four fonts are set together and dropped together.
void CListPrinter::PrintPage(QPainter& painter, int page) {
  if (Font(PrintFontRole::kRow) == nullptr) return;  // no job begun
  // The pointer is taken anew for each page: if the list is destroyed during a job, the remaining
  // pages keep their layout but get empty texts.
  const ListSource source(m_list.data());
  DrawItems(painter, PlanPage(m_layout, page, m_title, source, m_pagesBefore));
}

void CListPrinter::PrintFooter(QPainter& painter, int page) {
  if (Font(PrintFontRole::kFooter) == nullptr) return;  // no job begun
  // The total covers the whole printout: with 2 pages before and a 3-page list it is 2 + 3 = 5.
  DrawItems(painter, PlanFooter(m_layout, page, m_pagesBefore + m_layout.pageCount));
}

void CListPrinter::DrawItems(QPainter& painter, const std::vector<PrintItem>& items) {
  painter.save();
  painter.setPen(Qt::black);
  for (const PrintItem& item : items) {
    const QRect rect = ToQRect(item.rect);
    if (item.kind == PrintItem::Kind::kFill) {
      painter.fillRect(rect, Qt::black);
      continue;
    }
    // Without this inner pair each clip would be intersected with the one before, and the text of
    // the next cell would vanish. IntersectClip still respects a clip the caller has set.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(*m_fonts[RoleIndex(item.font)]);
    // No mnemonic flag: "&" is drawn as itself. The clip cuts the line at the
    // cell's edges; single-line keeps a line break from wrapping it.
    painter.drawText(rect, AlignmentFlags(item.align) | Qt::TextSingleLine, FromUtf8(item.text));
    painter.restore();
  }
  painter.restore();
}

void CListPrinter::EndPrinting() {
  for (std::optional<QFont>& font : m_fonts) font.reset();
}

// An empty callback is skipped by the other overload, so this job cannot be cancelled and false
// means a failure.
bool CListPrinter::PrintDocument(QPrinter& printer) {
  return PrintDocument(printer, SheetProgress()) == Outcome::kPrinted;
}

CListPrinter::Outcome CListPrinter::PrintDocument(QPrinter& printer,
                                                  const SheetProgress& progress) {
  const int pages = BeginPrinting(printer);
  int first = 1;
  int last = pages;
  // Both 0 means no range. For 5 pages, a range of 4 to 9 prints 4 and 5, while 7 to 9 leaves
  // first 7 above last 5 and prints nothing.
  if (printer.fromPage() != 0 || printer.toPage() != 0) {
    first = std::max(first, printer.fromPage());
    if (printer.toPage() != 0) last = std::min(last, printer.toPage());
  }
  // An empty list also ends here, with last at 0. The test precedes painter.begin, which is what
  // starts a job on the printer.
  if (first > last) {
    EndPrinting();
    return Outcome::kPrinted;
  }

  // Copies the printer does not make itself are printed here.
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  const bool collate = printer.collateCopies();
  std::vector<int> sequence;
  // One of the two copy loops repeats and the other runs once: pages 1 to 3 in 2 copies give 1 2 3
  // 1 2 3 collated, and 1 1 2 2 3 3 otherwise.
  for (int set = 0; set < (collate ? copies : 1); ++set) {
    for (int page = first; page <= last; ++page) {
      for (int copy = 0; copy < (collate ? 1 : copies); ++copy) sequence.push_back(page);
    }
  }
  if (printer.pageOrder() == QPrinter::LastPageFirst)
    std::reverse(sequence.begin(), sequence.end());

  QPainter painter;
  if (!painter.begin(&printer)) {
    EndPrinting();
    return Outcome::kFailed;
  }
  bool ok = true;
  bool cancelled = false;
  const int sheets = static_cast<int>(sequence.size());
  for (int i = 0; i < sheets && ok; ++i) {
    // Asked before newPage, so a cancelled job does not open another sheet.
    if (progress && !progress(i + 1, sheets, sequence[static_cast<size_t>(i)])) {
      cancelled = true;
      break;
    }
    // painter.begin has already opened the first sheet; a newPage that fails ends the loop through
    // ok.
    if (i > 0) ok = printer.newPage();
    if (ok) PrintPage(painter, sequence[static_cast<size_t>(i)]);
  }
  // abort has to come before painter.end, which would otherwise finish the job normally.
  if (cancelled) printer.abort();
  // end stands first so that it runs even when ok is already false.
  ok = painter.end() && ok;
  EndPrinting();
  if (cancelled) {
    if (!printer.outputFileName().isEmpty()) QFile::remove(printer.outputFileName());
    return Outcome::kCancelled;
  }
  return ok && printer.printerState() != QPrinter::Error ? Outcome::kPrinted : Outcome::kFailed;
}

CListPrinter::Outcome CListPrinter::PrintWithProgress(QPrinter& printer,
                                                      const QString& documentName,
                                                      QWidget* parent) {
  printer.setDocName(documentName);
  // The callback refers to this local dialog, which lives until PrintDocument has returned. The
  // result of PrintingPage decides whether the job goes on.
  CPrintingDlg progress(documentName, parent);
  return PrintDocument(printer,
                       [&progress](int, int, int page) { return progress.PrintingPage(page); });
}

platform::PreviewPages CListPrinter::PreviewPages() {
  // Each call of the first callback lays the job out anew, so the second draws by the latest
  // device and page size.
  return {[this](QPaintDevice& device, QSize pageSize) { return BeginPrinting(device, pageSize); },
          [this](QPainter& painter, int page) { PrintPage(painter, page); }};
}

}  // namespace quorvix
