#include "platform/preview_page_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace quorvix::platform {
namespace {

constexpr int kGap = 12;                            // view pixels around every page
constexpr qsizetype kKeptBytes = 64 * 1024 * 1024;  // images kept beyond those in view
constexpr double kMinScale = 1e-4;
constexpr double kMetersPerInch = 0.0254;

}  // namespace

PreviewPageView::PreviewPageView(DrawPage draw, QWidget* parent)
    : QAbstractScrollArea(parent), m_draw(std::move(draw)) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  verticalScrollBar()->setSingleStep(20);
  horizontalScrollBar()->setSingleStep(20);
}

PreviewPageView::~PreviewPageView() = default;

void PreviewPageView::SetPages(int count, QSize paper, QRect page, QSizeF dpi) {
  m_count = std::max(0, count);
  m_paper = paper.expandedTo(QSize(1, 1));
  m_page = page;
  m_dpi = dpi;
  m_images.clear();
  const int shown = m_current;
  UpdateScrollBars();
  if (m_count == 0) {
    SetCurrent(0);
  } else {
    ShowPage(std::max(1, shown));
  }
  viewport()->update();
}

void PreviewPageView::SetScale(double scale) {
  scale = std::max(kMinScale, scale);
  if (scale == m_scale) return;
  m_scale = scale;
  m_images.clear();
  const int page = m_current;
  UpdateScrollBars();
  if (m_count > 0) ShowPage(page);
  viewport()->update();
}

double PreviewPageView::FitWidthScale() const {
  return std::max(kMinScale, double(viewport()->width() - 2 * kGap) / m_paper.width());
}

double PreviewPageView::FitPageScale() const {
  const double high = double(viewport()->height() - 2 * kGap) / m_paper.height();
  return std::max(kMinScale, std::min(FitWidthScale(), high));
}

double PreviewPageView::ActualSizeScale() const {
  return m_dpi.width() > 0 ? logicalDpiX() / m_dpi.width() : 1.0;
}

void PreviewPageView::ShowPage(int page) {
  if (m_count == 0) return;
  page = std::clamp(page, 1, m_count);
  m_placing = true;
  verticalScrollBar()->setValue(PageTop(page - 1) - kGap);
  m_placing = false;
  SetCurrent(page);
  viewport()->update();
}

const QImage* PreviewPageView::KeptImage(int page) const {
  const auto found = m_images.find(page);
  return found == m_images.end() ? nullptr : &found->second;
}

QSize PreviewPageView::PageSizeInView() const {
  return QSize(std::max(1, int(std::ceil(m_paper.width() * m_scale))),
               std::max(1, int(std::ceil(m_paper.height() * m_scale))));
}

int PreviewPageView::PageTop(int index) const {
  return kGap + index * (PageSizeInView().height() + kGap);
}

int PreviewPageView::PageLeft() const {
  const int width = PageSizeInView().width();
  if (width + 2 * kGap <= viewport()->width()) return (viewport()->width() - width) / 2;
  return kGap - horizontalScrollBar()->value();
}

// Only sets the ranges: a scroll position cut to a new range does not
// change the page shown (the caller places it).
void PreviewPageView::UpdateScrollBars() {
  const QScopedValueRollback placing(m_placing, true);
  const QSize page = PageSizeInView();
  const QSize content =
      m_count == 0 ? QSize(0, 0)
                   : QSize(page.width() + 2 * kGap, m_count * (page.height() + kGap) + kGap);
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
  verticalScrollBar()->setPageStep(view.height());
}

// The page shown is the one across the middle of the view; at either end
// of the scroll range it is the first or the last page.
void PreviewPageView::UpdateCurrentFromScroll() {
  if (m_count == 0) return;
  const QScrollBar* bar = verticalScrollBar();
  if (bar->value() <= bar->minimum()) return SetCurrent(1);
  if (bar->value() >= bar->maximum()) return SetCurrent(m_count);
  const int step = PageSizeInView().height() + kGap;
  const int middle = std::max(0, bar->value() + viewport()->height() / 2 - kGap);
  int index = middle / step;
  if (middle % step >= PageSizeInView().height()) ++index;  // in the gap below a page
  SetCurrent(std::clamp(index + 1, 1, m_count));
}

void PreviewPageView::SetCurrent(int page) {
  if (page == m_current) return;
  m_current = page;
  emit currentPageChanged(page);
}

void PreviewPageView::scrollContentsBy(int, int) {
  if (!m_placing) UpdateCurrentFromScroll();
  viewport()->update();
}

void PreviewPageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
  emit viewportResized();
}

void PreviewPageView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), palette().color(QPalette::Dark));
  if (m_count == 0) return;
  const QSize size = PageSizeInView();
  const int step = size.height() + kGap;
  const int top = verticalScrollBar()->value();
  // Page i spans [kGap + i * step, kGap + i * step + height) in the content.
  const int above = top - kGap - size.height();
  const int first = above < 0 ? 0 : above / step + 1;
  const int last = std::min(m_count - 1, (top + viewport()->height() - kGap - 1) / step);
  const int left = PageLeft();
  for (int index = first; index <= last; ++index) {
    const QRect rect(QPoint(left, PageTop(index) - top), size);
    if (!rect.intersects(event->rect())) continue;
    painter.fillRect(rect.translated(3, 3), palette().color(QPalette::Shadow));
    painter.drawImage(rect.topLeft(), Image(index + 1));
  }
  if (first <= last) DropFarImages(first + 1, last + 1);
}

// The page drawn as the printer would: the paper white, the page's origin
// at its place on the paper, nothing drawn beyond the page. The image's
// resolution is the printer's, so whatever is sized in points comes out as
// on paper; the painter's scale maps printer pixels to the view's.
const QImage& PreviewPageView::Image(int page) {
  auto found = m_images.find(page);
  if (found != m_images.end()) return found->second;
  const qreal ratio = devicePixelRatioF();
  QImage image(PageSizeInView() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.setDotsPerMeterX(int(std::lround(m_dpi.width() / kMetersPerInch)));
  image.setDotsPerMeterY(int(std::lround(m_dpi.height() / kMetersPerInch)));
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(m_scale, m_scale);
    painter.translate(m_page.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), m_page.size()));
    m_draw(painter, page);
  }
  return m_images.emplace(page, std::move(image)).first->second;
}

// Keeps the images of the pages in view and, within kKeptPages and
// kKeptBytes, those nearest to them.
void PreviewPageView::DropFarImages(int firstShown, int lastShown) {
  const auto bytes = [this] {
    qsizetype total = 0;
    for (const auto& [page, image] : m_images) total += image.sizeInBytes();
    return total;
  };
  const int shown = lastShown - firstShown + 1;
  while (static_cast<int>(m_images.size()) > shown &&
         (static_cast<int>(m_images.size()) > shown + kKeptPages || bytes() > kKeptBytes)) {
    const int lowest = m_images.begin()->first;
    const int highest = m_images.rbegin()->first;
    const int below = firstShown - lowest;  // > 0: the lowest is out of view
    const int beyond = highest - lastShown;
    if (below <= 0 && beyond <= 0) break;  // every image kept is in view
    m_images.erase(below >= beyond ? lowest : highest);
  }
}

}  // namespace quorvix::platform
