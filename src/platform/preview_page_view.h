// The pages of a print preview, one below the other in a scrolling view.
// A page is drawn into an image when it first comes into view, at the
// view's scale; a few images are kept, so scrolling back is quick, and
// the pages farthest from the one shown are dropped. However many pages
// there are, showing the view costs only the pages in view.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>
#include <map>

namespace quorvix::platform {

class PreviewPageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Draws page `page` (from 1) with `painter`, in the page's printer pixels.
  using DrawPage = std::function<void(QPainter& painter, int page)>;

  // At most this many page images are kept beyond the pages in view.
  static constexpr int kKeptPages = 8;

  explicit PreviewPageView(DrawPage draw, QWidget* parent = nullptr);
  ~PreviewPageView() override;

  // The pages to show: `count` sheets of `paper` printer pixels at `dpi`,
  // each page drawn into `page` (its rectangle on the paper). Forgets every
  // image; the page shown stays where it was, cut to the new count.
  void SetPages(int count, QSize paper, QRect page, QSizeF dpi);
  // View pixels per printer pixel (at least a tiny positive value).
  void SetScale(double scale);
  double scale() const { return m_scale; }
  // The scales at which a whole paper's width, or a whole paper, fits.
  double FitWidthScale() const;
  double FitPageScale() const;
  // The scale at which a page shows at its printed size on this screen.
  double ActualSizeScale() const;

  int pageCount() const { return m_count; }
  // The page shown (from 1; 0 when there are no pages).
  int currentPage() const { return m_current; }
  // Scrolls page `page` (cut to 1..count) to the top and makes it the page shown.
  void ShowPage(int page);

  // The pages whose images are kept, and the image of one (nullptr when not kept).
  int keptPageCount() const { return static_cast<int>(m_images.size()); }
  const QImage* KeptImage(int page) const;

 signals:
  void currentPageChanged(int page);
  void viewportResized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QSize PageSizeInView() const;
  int PageTop(int index) const;  // content y of the page at `index` (from 0)
  int PageLeft() const;          // viewport x of every page
  void UpdateScrollBars();
  void UpdateCurrentFromScroll();
  void SetCurrent(int page);
  const QImage& Image(int page);
  void DropFarImages(int firstShown, int lastShown);

  DrawPage m_draw;
  int m_count = 0;
  QSize m_paper;
  QRect m_page;
  QSizeF m_dpi;
  double m_scale = 0.1;
  int m_current = 0;
  bool m_placing = false;  // scrolling to a page: the page shown is already known
  std::map<int, QImage> m_images;
};

}  // namespace quorvix::platform
