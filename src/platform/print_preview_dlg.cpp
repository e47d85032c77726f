#include "platform/print_preview_dlg.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/preview_page_view.h"
#include "platform/ui_text.h"

namespace quorvix::platform {
namespace {

constexpr double kZoomStep = 1.25;
// The zoom range, as parts of the printed size.
constexpr double kSmallest = 0.1;
constexpr double kLargest = 4.0;

}  // namespace

PrintPreviewDialog::PrintPreviewDialog(QPrinter* printer, PreviewPages pages, bool printButton,
                                       QWidget* parent)
    : QDialog(parent), m_printer(printer), m_pages(std::move(pages)) {
  setObjectName(QStringLiteral("printPreviewDlg"));
  setWindowTitle(UiText(QT_TRANSLATE_NOOP("Quorvix", "印刷プレビュー")));
  m_view = new PreviewPageView(m_pages.drawPage, this);
  auto* bar = new QToolBar(this);
  // The page buttons show the style's arrows (their texts as tips), the
  // others their texts, so the bar fits a small screen.
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);

  m_first =
      AddAction(kFirstPage, QT_TRANSLATE_NOOP("Quorvix", "先頭ページ"), &PrintPreviewDialog::First);
  m_first->setShortcut(QKeySequence::MoveToStartOfDocument);
  m_previous = AddAction(kPreviousPage, QT_TRANSLATE_NOOP("Quorvix", "前ページ"),
                         &PrintPreviewDialog::Previous);
  m_first->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
  m_previous->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
  bar->addActions({m_first, m_previous});
  m_pageNumber = new QLineEdit(this);
  m_pageNumber->setObjectName(QString::fromLatin1(kPageNumber));
  m_pageNumber->setAlignment(Qt::AlignRight);
  // Digits only; a number past either end goes to that end.
  m_pageNumber->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_pageNumber));
  m_pageNumber->setMaximumWidth(m_pageNumber->fontMetrics().horizontalAdvance(u'0') * 7);
  connect(m_pageNumber, &QLineEdit::returnPressed, this, &PrintPreviewDialog::GoToTypedPage);
  m_pageNumber->installEventFilter(this);
  bar->addWidget(m_pageNumber);
  m_pageCount = new QLabel(this);
  m_pageCount->setObjectName(QString::fromLatin1(kPageCount));
  bar->addWidget(m_pageCount);
  m_next =
      AddAction(kNextPage, QT_TRANSLATE_NOOP("Quorvix", "次ページ"), &PrintPreviewDialog::Next);
  m_last =
      AddAction(kLastPage, QT_TRANSLATE_NOOP("Quorvix", "最終ページ"), &PrintPreviewDialog::Last);
  m_last->setShortcut(QKeySequence::MoveToEndOfDocument);
  m_next->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
  m_last->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
  bar->addActions({m_next, m_last});
  bar->addSeparator();

  bar->addAction(AddAction(kFitWidth, QT_TRANSLATE_NOOP("Quorvix", "幅に合わせる"),
                           &PrintPreviewDialog::FitWidth));
  bar->addAction(AddAction(kFitPage, QT_TRANSLATE_NOOP("Quorvix", "ページ全体"),
                           &PrintPreviewDialog::FitPage));
  QAction* zoomOut =
      AddAction(kZoomOut, QT_TRANSLATE_NOOP("Quorvix", "縮小"), &PrintPreviewDialog::ZoomOut);
  zoomOut->setShortcut(QKeySequence::ZoomOut);
  QAction* zoomIn =
      AddAction(kZoomIn, QT_TRANSLATE_NOOP("Quorvix", "拡大"), &PrintPreviewDialog::ZoomIn);
  zoomIn->setShortcut(QKeySequence::ZoomIn);
  bar->addActions({zoomOut, zoomIn});
  m_zoomPercent = new QLabel(this);
  m_zoomPercent->setAlignment(Qt::AlignCenter);
  // As wide as the widest zoom, so the bar keeps its width as the zoom changes.
  m_zoomPercent->setMinimumWidth(m_zoomPercent->fontMetrics().horizontalAdvance(
      QStringLiteral(" %1% ").arg(std::lround(100 * kLargest))));
  bar->addWidget(m_zoomPercent);
  bar->addSeparator();

  m_portrait =
      AddAction(kPortrait, QT_TRANSLATE_NOOP("Quorvix", "縦"), &PrintPreviewDialog::Portrait);
  m_landscape =
      AddAction(kLandscape, QT_TRANSLATE_NOOP("Quorvix", "横"), &PrintPreviewDialog::Landscape);
  auto* orientation = new QActionGroup(this);
  for (QAction* action : {m_portrait, m_landscape}) {
    action->setCheckable(true);
    orientation->addAction(action);
  }
  bar->addActions({m_portrait, m_landscape});
  bar->addSeparator();

  if (printButton) {
    QAction* print =
        AddAction(kPrint, QT_TRANSLATE_NOOP("Quorvix", "印刷..."), &PrintPreviewDialog::Print);
    print->setShortcut(QKeySequence::Print);
    bar->addAction(print);
  }
  bar->addAction(
      AddAction(kClose, QT_TRANSLATE_NOOP("Quorvix", "閉じる"), &PrintPreviewDialog::reject));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(m_view, 1);
  connect(m_view, &PreviewPageView::currentPageChanged, this, &PrintPreviewDialog::UpdateControls);
  connect(m_view, &PreviewPageView::viewportResized, this, &PrintPreviewDialog::Refit);

  m_view->setFocus();
  LayOut();

  // Wide enough for the whole bar (its page count and zoom shown, so no
  // button goes into its overflow menu) when the screen allows, at least
  // about the shape of an upright page.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    const int high = area.height() * 85 / 100;
    resize(std::min(area.width(), std::max(high * 85 / 100, bar->sizeHint().width())), high);
  }
}

// Hiding the dialog, in QDialog's destructor, takes the focus from the page
// field, which would call back into a dialog already partly destroyed.
PrintPreviewDialog::~PrintPreviewDialog() {
  m_pageNumber->removeEventFilter(this);
  disconnect(m_pageNumber, nullptr, this, nullptr);
  disconnect(m_view, nullptr, this, nullptr);
}

// Leaving the page field without Enter puts the page shown back in it.
bool PrintPreviewDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pageNumber && event->type() == QEvent::FocusOut) {
    m_pageNumber->setModified(false);
    m_pageNumber->setText(QString::number(m_view->currentPage()));
  }
  return QDialog::eventFilter(watched, event);
}

int PrintPreviewDialog::pageCount() const { return m_view->pageCount(); }

int PrintPreviewDialog::currentPage() const { return m_view->currentPage(); }

QAction* PrintPreviewDialog::AddAction(const char* name, const char* text,
                                       void (PrintPreviewDialog::*slot)()) {
  auto* action = new QAction(UiText(text), this);
  action->setObjectName(QString::fromLatin1(name));
  connect(action, &QAction::triggered, this, slot);
  addAction(action);  // its shortcut works wherever the focus is in the dialog
  return action;
}

// The document laid out on the printer itself, on the page its painter
// addresses: the pages shown measure exactly as the printout.
void PrintPreviewDialog::LayOut() {
  const QRect page = PrinterPageRect(*m_printer);
  const int count = m_pages.layOut(*m_printer, page.size());
  m_view->SetPages(count, PrinterPaperSize(*m_printer), page,
                   QSizeF(m_printer->logicalDpiX(), m_printer->logicalDpiY()));
  Refit();
}

void PrintPreviewDialog::SetZoom(Zoom zoom, double scale) {
  m_zoom = zoom;
  if (zoom == Zoom::kFixed) m_view->SetScale(scale);
  Refit();
}

void PrintPreviewDialog::ZoomBy(double factor) {
  const double actual = m_view->ActualSizeScale();
  SetZoom(Zoom::kFixed,
          std::clamp(m_view->scale() * factor, actual * kSmallest, actual * kLargest));
}

void PrintPreviewDialog::Refit() {
  if (m_zoom == Zoom::kFitWidth) m_view->SetScale(m_view->FitWidthScale());
  if (m_zoom == Zoom::kFitPage) m_view->SetScale(m_view->FitPageScale());
  UpdateControls();
}

void PrintPreviewDialog::UpdateControls() {
  const int count = m_view->pageCount();
  const int current = m_view->currentPage();
  if (!m_pageNumber->hasFocus() || !m_pageNumber->isModified())
    m_pageNumber->setText(QString::number(current));
  m_pageNumber->setEnabled(count > 1);
  m_pageCount->setText(QStringLiteral(" / %1 ").arg(count));
  m_first->setEnabled(current > 1);
  m_previous->setEnabled(current > 1);
  m_next->setEnabled(current < count);
  m_last->setEnabled(current < count);
  const double percent = 100.0 * m_view->scale() / m_view->ActualSizeScale();
  m_zoomPercent->setText(QStringLiteral(" %1% ").arg(std::lround(percent)));
  // The printer may refuse an orientation: the buttons show the one it has.
  const bool landscape = m_printer->pageLayout().orientation() == QPageLayout::Landscape;
  (landscape ? m_landscape : m_portrait)->setChecked(true);
}

// A number typed in the page field goes to that page, the first or the last
// when it is past either end; Enter on the field untouched leaves the view
// where it is. The field then shows the page shown.
void PrintPreviewDialog::GoToTypedPage() {
  if (m_pageNumber->isModified()) {
    bool number = false;
    const int page = m_pageNumber->text().toInt(&number);
    m_pageNumber->setModified(false);
    if (number) m_view->ShowPage(std::clamp(page, 1, std::max(1, m_view->pageCount())));
  }
  m_pageNumber->setText(QString::number(m_view->currentPage()));
  UpdateControls();
}

void PrintPreviewDialog::SetOrientation(bool landscape) {
  const QPageLayout::Orientation wanted =
      landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (m_printer->pageLayout().orientation() == wanted) return;
  m_printer->setPageOrientation(wanted);
  LayOut();
}

void PrintPreviewDialog::First() { m_view->ShowPage(1); }
void PrintPreviewDialog::Previous() { m_view->ShowPage(m_view->currentPage() - 1); }
void PrintPreviewDialog::Next() { m_view->ShowPage(m_view->currentPage() + 1); }
void PrintPreviewDialog::Last() { m_view->ShowPage(m_view->pageCount()); }
void PrintPreviewDialog::FitWidth() { SetZoom(Zoom::kFitWidth); }
void PrintPreviewDialog::FitPage() { SetZoom(Zoom::kFitPage); }
void PrintPreviewDialog::ZoomIn() { ZoomBy(kZoomStep); }
void PrintPreviewDialog::ZoomOut() { ZoomBy(1 / kZoomStep); }
void PrintPreviewDialog::Portrait() { SetOrientation(false); }
void PrintPreviewDialog::Landscape() { SetOrientation(true); }

void PrintPreviewDialog::Print() {
  m_printPressed = true;
  accept();
}

}  // namespace quorvix::platform
