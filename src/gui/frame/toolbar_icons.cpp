#include "gui/frame/toolbar_icons.h"

#include <QBrush>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

#include "platform/command_ids.h"

namespace quorvix {
namespace {

// Draws one picture in its own logical box (16 x 15 for the toolbar,
// 32 x 32 for the application icon); the engine maps that box onto the
// target before calling it.
using DrawFn = void (*)(QPainter&);

constexpr QSizeF kToolbarBox{16.0, 15.0};
constexpr QSizeF kAppBox{32.0, 32.0};

// One palette for every toolbar picture.
constexpr QRgb kInk = 0xff34404f;
constexpr QRgb kPaper = 0xffffffff;
constexpr QRgb kPaperEdge = 0xff5d6b7c;
constexpr QRgb kFolderBack = 0xffd9a236;
constexpr QRgb kFolderFront = 0xfff5c95a;
constexpr QRgb kFolderEdge = 0xff9a6b12;
constexpr QRgb kBlue = 0xff2f6fd0;
constexpr QRgb kBlueDark = 0xff1f4f99;
constexpr QRgb kGreen = 0xff2f9a45;
constexpr QRgb kGreenLight = 0xff8fcf9c;
constexpr QRgb kRed = 0xffd23b33;
constexpr QRgb kGrey = 0xff8c97a5;
constexpr QRgb kMetal = 0xffc9d1da;

QColor Color(QRgb rgba) { return QColor::fromRgba(rgba); }

// The desktop's text colour: the two pictures drawn as bare lines and shapes
// (no sheet or folder behind them) take it, so they stand out on a dark
// theme as on a light one. Read at every rendering, so a change of theme
// shows at once.
QColor TextInk() {
  return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

// Square corners and flat ends, so 1-unit lines on half-unit coordinates
// land on whole device pixels at a device pixel ratio of 1.
QPen Stroke(QRgb rgba, qreal width = 1.0) {
  QPen pen(Color(rgba), width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

void FillRect(QPainter& p, const QRectF& rect, QRgb rgba) { p.fillRect(rect, Color(rgba)); }

void DrawSheet(QPainter& p, const QRectF& rect) {
  p.setPen(Stroke(kPaperEdge));
  p.setBrush(Color(kPaper));
  p.drawRect(rect);
}

void DrawHLine(QPainter& p, qreal x1, qreal x2, qreal y, QRgb rgba, qreal width = 1.0) {
  p.setPen(Stroke(rgba, width));
  p.drawLine(QPointF(x1, y), QPointF(x2, y));
}

// An arc around `centre` from `start_deg` through `sweep_deg` (degrees,
// counter-clockwise positive, as QPainterPath counts them) with an arrowhead
// at its end pointing the way the arc runs.
void DrawCircularArrow(QPainter& p, QPointF centre, qreal radius, qreal start_deg, qreal sweep_deg,
                       QRgb rgba, qreal width, qreal head) {
  const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  QPainterPath arc;
  arc.arcMoveTo(circle, start_deg);
  arc.arcTo(circle, start_deg, sweep_deg);
  p.setPen(Stroke(rgba, width));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);

  const qreal end = (start_deg + sweep_deg) * std::numbers::pi / 180.0;
  const QPointF outward(std::cos(end), -std::sin(end));
  const qreal turn = sweep_deg < 0 ? -1.0 : 1.0;
  const QPointF ahead(-std::sin(end) * turn, -std::cos(end) * turn);
  const QPointF tip = arc.currentPosition();
  QPolygonF arrow;
  arrow << tip + outward * head << tip + ahead * head << tip - outward * head;
  p.setPen(Qt::NoPen);
  p.setBrush(Color(rgba));
  p.drawPolygon(arrow);
}

void DrawFolderBack(QPainter& p) {
  QPolygonF back;
  back << QPointF(0.5, 2.5) << QPointF(5.5, 2.5) << QPointF(6.5, 4.5) << QPointF(12.5, 4.5)
       << QPointF(12.5, 13.5) << QPointF(0.5, 13.5);
  p.setPen(Stroke(kFolderEdge));
  p.setBrush(Color(kFolderBack));
  p.drawPolygon(back);
}

void DrawFolderFront(QPainter& p) {
  QPolygonF front;
  front << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(12.5, 13.5) << QPointF(0.5, 13.5);
  p.setPen(Stroke(kFolderEdge));
  p.setBrush(Color(kFolderFront));
  p.drawPolygon(front);
}

// A list sheet standing in an open folder.
void DrawFolderWithList(QPainter& p) {
  DrawFolderBack(p);
  DrawSheet(p, QRectF(3.5, 0.5, 8, 9));
  for (qreal y : {2.5, 4.5, 6.5}) DrawHLine(p, 5, 10, y, kBlue);
  DrawFolderFront(p);
}

// --- The toolbar pictures, each in the 16 x 15 box. -----------------------

// Extension settings: a gear.
void DrawExtSettings(QPainter& p) {
  const QPointF centre(8.0, 7.5);
  QPainterPath gear;
  gear.addEllipse(centre, 5.0, 5.0);
  for (int i = 0; i < 8; ++i) {
    QPainterPath tooth;
    tooth.addRect(QRectF(-1.25, -7.0, 2.5, 3.5));
    gear = gear.united(QTransform().translate(centre.x(), centre.y()).rotate(45.0 * i).map(tooth));
  }
  QPainterPath hole;
  hole.addEllipse(centre, 2.0, 2.0);
  gear = gear.subtracted(hole);
  p.setPen(Qt::NoPen);
  p.setBrush(TextInk());
  p.drawPath(gear);
}

// Open a source file: an open folder.
void DrawFileOpen(QPainter& p) {
  DrawFolderBack(p);
  DrawFolderFront(p);
}

// Total of the selected rows: a sigma.
void DrawTotal(QPainter& p) {
  QPainterPath sigma;
  sigma.moveTo(12.0, 3.5);
  sigma.lineTo(12.0, 1.0);
  sigma.lineTo(3.5, 1.0);
  sigma.lineTo(8.5, 7.5);
  sigma.lineTo(3.5, 14.0);
  sigma.lineTo(12.0, 14.0);
  sigma.lineTo(12.0, 11.5);
  QPen pen = Stroke(kBlue, 2.0);
  pen.setColor(TextInk());
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(sigma);
}

// Delete all rows: a list crossed out in red.
void DrawClear(QPainter& p) {
  DrawSheet(p, QRectF(1.5, 0.5, 10, 12));
  for (qreal y : {3.5, 6.5, 9.5}) DrawHLine(p, 3, 10, y, kGrey);
  const QLineF strokes[] = {QLineF(8.5, 7.5, 14.5, 13.5), QLineF(14.5, 7.5, 8.5, 13.5)};
  QPen halo = Stroke(kPaper, 4.0);
  halo.setCapStyle(Qt::RoundCap);
  p.setPen(halo);
  p.drawLines(strokes, 2);
  QPen cross = Stroke(kRed, 2.0);
  cross.setCapStyle(Qt::RoundCap);
  p.setPen(cross);
  p.drawLines(strokes, 2);
}

// Select all / deselect all: a list whose rows are all highlighted.
void DrawSelectAll(QPainter& p) {
  DrawSheet(p, QRectF(0.5, 0.5, 15, 14));
  for (qreal top : {2.0, 6.0, 10.0}) {
    FillRect(p, QRectF(2, top, 12, 3), kBlue);
    DrawHLine(p, 3, 10, top + 1.5, kPaper);
  }
}

// Recount the listed files: two circular arrows.
void DrawRecount(QPainter& p) {
  const QPointF centre(8.0, 7.5);
  DrawCircularArrow(p, centre, 5.0, 160.0, -130.0, kGreen, 1.8, 2.2);
  DrawCircularArrow(p, centre, 5.0, 340.0, -130.0, kGreen, 1.8, 2.2);
}

// Open a saved list and measure afresh: the open list with a recount badge.
void DrawOpenListRecount(QPainter& p) {
  DrawFolderWithList(p);
  const QPointF centre(11.5, 10.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Color(kPaper));
  p.drawEllipse(centre, 4.4, 4.4);
  DrawCircularArrow(p, centre, 2.8, 120.0, -280.0, kGreen, 1.4, 1.7);
}

// Open a saved list: an open folder holding a list.
void DrawOpenList(QPainter& p) { DrawFolderWithList(p); }

// Save the list: a disk.
void DrawSaveList(QPainter& p) {
  QPolygonF body;
  body << QPointF(1.5, 0.5) << QPointF(12.5, 0.5) << QPointF(14.5, 2.5) << QPointF(14.5, 13.5)
       << QPointF(1.5, 13.5);
  p.setPen(Stroke(kBlueDark));
  p.setBrush(Color(kBlue));
  p.drawPolygon(body);
  FillRect(p, QRectF(4, 1, 7, 4), kMetal);
  FillRect(p, QRectF(8, 2, 2, 2), kInk);
  p.setPen(Stroke(kBlueDark));
  p.setBrush(Color(kPaper));
  p.drawRect(QRectF(3.5, 7.5, 9, 6));
  for (qreal y : {9.5, 11.5}) DrawHLine(p, 5, 11, y, kGrey);
}

// Export as CSV: a sheet ruled into cells under a header row.
void DrawSaveCsv(QPainter& p) {
  DrawSheet(p, QRectF(1.5, 0.5, 13, 14));
  FillRect(p, QRectF(2, 1, 12, 3), kGreen);
  for (qreal y : {7.5, 10.5}) DrawHLine(p, 2, 14, y, kGreenLight);
  p.setPen(Stroke(kGreenLight));
  for (qreal x : {5.5, 9.5}) p.drawLine(QPointF(x, 4), QPointF(x, 14));
  p.setPen(Stroke(kPaper));
  for (qreal x : {5.5, 9.5}) p.drawLine(QPointF(x, 1), QPointF(x, 4));
}

// Print the list: a printer with a printed page.
void DrawPrintList(QPainter& p) {
  DrawSheet(p, QRectF(4.5, 0.5, 7, 5));
  p.setPen(Stroke(kInk));
  p.setBrush(Color(kGrey));
  p.drawRoundedRect(QRectF(0.5, 4.5, 15, 7), 1.5, 1.5);
  DrawSheet(p, QRectF(3.5, 9.5, 9, 5));
  for (qreal y : {11.5, 13.0}) DrawHLine(p, 5, 11, y, kGrey);
  p.setPen(Qt::NoPen);
  p.setBrush(Color(kGreen));
  p.drawEllipse(QPointF(13.0, 6.5), 0.9, 0.9);
}

// Compare two versions: two sheets side by side, lines added in green on
// the right one.
void DrawDiffCount(QPainter& p) {
  DrawSheet(p, QRectF(0.5, 0.5, 7, 11));
  DrawSheet(p, QRectF(7.5, 3.5, 7, 11));
  for (qreal y : {3.0, 5.5, 8.0}) DrawHLine(p, 2, 6, y, kGrey);
  DrawHLine(p, 9, 13, 6.5, kGrey);
  DrawHLine(p, 9, 13, 9.0, kGreen, 1.5);
  DrawHLine(p, 9, 13, 11.5, kGreen, 1.5);
}

struct ToolbarPicture {
  int id;
  DrawFn draw;
};

constexpr ToolbarPicture kToolbarPictures[] = {
    {platform::kCmdExtSettings, DrawExtSettings},
    {platform::kCmdFileOpen, DrawFileOpen},
    {platform::kCmdTotal, DrawTotal},
    {platform::kCmdClear, DrawClear},
    {platform::kCmdSelectAll, DrawSelectAll},
    {platform::kCmdRecount, DrawRecount},
    {platform::kCmdOpenListRecount, DrawOpenListRecount},
    {platform::kCmdOpenList, DrawOpenList},
    {platform::kCmdSaveList, DrawSaveList},
    {platform::kCmdSaveCsv, DrawSaveCsv},
    {platform::kCmdPrintList, DrawPrintList},
    {platform::kCmdDiffCount, DrawDiffCount},
};

void DrawAppPicture(QPainter& p) { PaintAppIcon(p, QRectF(QPointF(0, 0), kAppBox)); }

// Turns an image into its disabled look: each pixel becomes a light grey of
// its own brightness, at reduced opacity.
void MakeDisabled(QImage& image) {
  image.convertTo(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = line[x];
      const int alpha = qAlpha(pixel);
      if (alpha == 0) continue;
      const int grey = 100 + qGray(pixel) * 100 / 255;
      line[x] = qRgba(grey, grey, grey, (alpha * 3 + 4) / 5);  // faded, never fully clear
    }
  }
  image.convertTo(QImage::Format_ARGB32_Premultiplied);
}

// Renders a vector picture afresh for every request, so every size and
// device pixel ratio gets sharp edges rather than a scaled bitmap.
class VectorIconEngine final : public QIconEngine {
 public:
  VectorIconEngine(DrawFn draw, QSizeF box, QList<QSize> sizes)
      : draw_(draw), box_(box), sizes_(std::move(sizes)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    if (painter == nullptr || rect.isEmpty()) return;
    const QRectF target = Fit(rect);
    if (mode == QIcon::Disabled) {
      // The greying works on pixels, so render at the device's resolution.
      const qreal dpr = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
      const QImage image = Render((target.size() * dpr).toSize(), mode);
      if (!image.isNull()) painter->drawImage(target, image);
      return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    MapBoxOnto(*painter, target);
    draw_(*painter);
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return QPixmap::fromImage(Render(actualSize(size, mode, state), mode));
  }

  // The largest size of the picture's proportions that fits in `size`.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (size.isEmpty()) return {};
    return box_.toSize().scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes_; }

  QString key() const override { return QStringLiteral("quorvix.vector"); }

  QIconEngine* clone() const override { return new VectorIconEngine(*this); }

 private:
  QRectF Fit(const QRectF& rect) const {
    const QSizeF size = box_.scaled(rect.size(), Qt::KeepAspectRatio);
    return {rect.center() - QPointF(size.width() / 2, size.height() / 2), size};
  }

  void MapBoxOnto(QPainter& painter, const QRectF& target) const {
    painter.translate(target.topLeft());
    painter.scale(target.width() / box_.width(), target.height() / box_.height());
  }

  // A transparent image of `size` device pixels with the picture filling it;
  // a null image when `size` is empty or too large to allocate.
  QImage Render(const QSize& size, QIcon::Mode mode) const {
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing, true);
      MapBoxOnto(painter, QRectF(QPointF(0, 0), QSizeF(size)));
      draw_(painter);
    }
    if (mode == QIcon::Disabled) MakeDisabled(image);
    return image;
  }

  DrawFn draw_;
  QSizeF box_;
  QList<QSize> sizes_;
};

}  // namespace

QIcon ToolbarIcon(int id) {
  const auto* found =
      std::find_if(std::begin(kToolbarPictures), std::end(kToolbarPictures),
                   [id](const ToolbarPicture& picture) { return picture.id == id; });
  if (found == std::end(kToolbarPictures)) return {};
  return QIcon(
      new VectorIconEngine(found->draw, kToolbarBox, {kToolbarImageSize, kToolbarImageSize * 2}));
}

QIcon AppIcon() {
  QList<QSize> sizes;
  for (int side : {16, 24, 32, 48, 64, 128, 256}) sizes.append(QSize(side, side));
  return QIcon(new VectorIconEngine(DrawAppPicture, kAppBox, sizes));
}

void PaintAppIcon(QPainter& painter, const QRectF& rect) {
  const qreal side = std::min(rect.width(), rect.height());
  if (!(side > 0)) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(rect.center() - QPointF(side / 2, side / 2));
  painter.scale(side / kAppBox.width(), side / kAppBox.height());

  // A rounded blue tile.
  QLinearGradient tile(0, 1, 0, 31);
  tile.setColorAt(0.0, QColor(0x3d, 0x7b, 0xd9));
  tile.setColorAt(1.0, QColor(0x1f, 0x47, 0x93));
  painter.setPen(Qt::NoPen);
  painter.setBrush(tile);
  painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6.5, 6.5);

  // Lines of code running into a rising bar chart over a baseline.
  QPen code(QColor(255, 255, 255, 160), 2.4);
  code.setCapStyle(Qt::RoundCap);
  painter.setPen(code);
  const QLineF lines[] = {QLineF(6, 8, 20, 8), QLineF(9, 12, 17, 12), QLineF(9, 16, 14, 16),
                          QLineF(6, 20, 10, 20)};
  painter.drawLines(lines, 4);

  painter.setPen(Qt::NoPen);
  const struct {
    QRectF rect;
    QColor color;
  } bars[] = {
      {QRectF(13.0, 19.0, 4.5, 7.0), QColor(0xff, 0xc3, 0x4d)},
      {QRectF(18.5, 14.0, 4.5, 12.0), QColor(0x6f, 0xdc, 0x8c)},
      {QRectF(24.0, 8.0, 4.5, 18.0), QColor(0x7f, 0xd3, 0xff)},
  };
  for (const auto& bar : bars) {
    painter.setBrush(bar.color);
    painter.drawRoundedRect(bar.rect, 0.8, 0.8);
  }

  QPen base(QColor(255, 255, 255, 230), 1.6);
  base.setCapStyle(Qt::RoundCap);
  painter.setPen(base);
  painter.drawLine(QPointF(5, 27.2), QPointF(28.5, 27.2));
  painter.restore();
}

}  // namespace quorvix
