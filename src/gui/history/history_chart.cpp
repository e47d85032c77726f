/*
 * Draws a history of measurement points as a line chart, with step counts on the left axis, a
 * percentage on the right and commit time along the bottom, and answers tooltips over it.
 * MakeLayout turns an area, the points and a font into scales and pixel positions; Paint draws
 * from that layout, and PointAt rebuilds it from the widget's own rectangle and font to find the
 * point under the pointer. The widget and the image from Render share Paint, so both look alike.
 * Nothing is cached between calls: appending points just requests a repaint, and the axes rescale
 * by themselves.
 */
#include "gui/history/history_chart.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/history/history_columns.h"
#include "core/list/column_table.h"
#include "core/list/row_text.h"
#include "gui/widgets/shown_texts.h"
#include "platform/ui_text.h"

namespace quorvix {

using platform::UiText;

namespace {

// These literals are marked for translation here and go through UiText where they are used, so the
// wording is looked up at drawing or tooltip time.
constexpr char kNoPoints[] = QT_TRANSLATE_NOOP("Quorvix", "計測点はまだありません");
constexpr char kRightAxis[] = QT_TRANSLATE_NOOP("Quorvix", "%1（右軸）");
constexpr char kStepsAxis[] = QT_TRANSLATE_NOOP("Quorvix", "ステップ数");
constexpr char kTagsLabel[] = QT_TRANSLATE_NOOP("Quorvix", "タグ");

const QColor kEffectiveColor(0x1f, 0x5f, 0xbf);
const QColor kCommentColor(0x2e, 0x9d, 0x4a);
const QColor kRatioColor(0xe0, 0x7b, 0x00);
const QColor kGridColor(0xe2, 0xe2, 0xe2);
const QColor kTagColor(0x80, 0x40, 0xa0);

// Markers are drawn while they stay apart; a long history is its lines.
constexpr size_t kMostMarkers = 400;
// How far from a point's x the pointer may be for its tooltip (pixels).
constexpr double kHitDistance = 8.0;
// The longest tag name drawn whole, in characters.
constexpr int kTagChars = 18;

// Sizes the font in pixels, whatever unit the base font used. MakeLayout and Paint must ask for
// the same size (12), or the margins would be measured for other text than the text drawn.
QFont Sized(const QFont& base, int pixels) {
  QFont font = base;
  font.setPixelSize(pixels);
  return font;
}

// A round step (1, 2 or 5 times a power of ten) giving about `ticks`
// intervals up to `top`.
double NiceStep(double top, int ticks) {
  // With top 1234 and 5 ticks, raw is 246.8 and power 100; 1 and 2 times 100 are too small, so the
  // step is 500. Rounding up means there may be fewer intervals than asked for: 0 to 1500 takes
  // three. The early return keeps log10 away from zero and negative values.
  if (top <= 0) return 1;
  const double raw = top / ticks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * power) return m * power;
  return 10 * power;
}

// Comment lines per hundred effective steps: 30 and 120 give 25. With no effective steps there is
// no ratio, and NaN marks that; callers must test with isnan, since MakeLayout leaves such points
// out of the scale and DrawSeries breaks the line there.
double RatioPercent(const HistoryTotals& t) {
  return t.effective == 0
             ? std::numeric_limits<double>::quiet_NaN()
             : static_cast<double>(t.comment) / static_cast<double>(t.effective) * 100.0;
}

// Whole numbers lose their decimals and others get one: 200 gives "200", 2.5 gives "2.5".
QString AxisNumber(double value) {
  return QString::number(value, 'f', value == std::floor(value) ? 0 : 1);
}

// Needs at least one tag, because front() on an empty vector is undefined; both callers check
// first. A name over 18 characters becomes its first 17 and an ellipsis, and further tags are just
// counted: three tags starting with v1.0 give "v1.0 +2". MakeLayout measures this same text to
// reserve room.
QString TagLabel(const std::vector<std::string>& tags) {
  QString text = QString::fromStdString(tags.front());
  if (text.size() > kTagChars) text = text.left(kTagChars - 1) + QChar(0x2026);
  if (tags.size() > 1) text += QStringLiteral(" +%1").arg(tags.size() - 1);
  return text;
}

// Where everything goes for one area and one set of points.
struct Layout {
  QRectF plot;
  double leftTop = 1, leftStep = 1;    // the left axis: 0..leftTop
  double rightTop = 1, rightStep = 1;  // the right axis, percent
  int64_t firstTime = 0, lastTime = 0;
  std::vector<double> x;  // of each point
  double textHeight = 0;

  // Pixel y grows downwards, so values are subtracted from the bottom edge: 0 lies on it and
  // leftTop on the top edge. MakeLayout keeps both tops above zero, which these divisions rely on.
  double LeftY(double value) const { return plot.bottom() - value / leftTop * plot.height(); }
  double RightY(double value) const { return plot.bottom() - value / rightTop * plot.height(); }
  double TimeX(int64_t t) const {
    // One point, or several at the same second, have no span to divide by and go in the middle.
    if (lastTime == firstTime) return plot.center().x();
    return plot.left() + static_cast<double>(t - firstTime) /
                             static_cast<double>(lastTime - firstTime) * plot.width();
  }
};

Layout MakeLayout(const QRectF& area, const std::vector<HistoryPoint>& points, const QFont& font) {
  Layout layout;
  const QFontMetricsF metrics(Sized(font, 12));
  layout.textHeight = metrics.height();

  double top = 0, ratioTop = 0;
  bool anyTag = false;
  double widestTag = 0;
  // The seeds are reversed extremes so that the first point replaces both. Without points they
  // would remain, hence the reset to 0 after the loop.
  layout.firstTime = std::numeric_limits<int64_t>::max();
  layout.lastTime = std::numeric_limits<int64_t>::min();
  for (const HistoryPoint& point : points) {
    top = std::max({top, static_cast<double>(point.totals.effective),
                    static_cast<double>(point.totals.comment)});
    const double ratio = RatioPercent(point.totals);
    if (!std::isnan(ratio)) ratioTop = std::max(ratioTop, ratio);
    layout.firstTime = std::min(layout.firstTime, point.time);
    layout.lastTime = std::max(layout.lastTime, point.time);
    if (!point.tags.empty()) {
      anyTag = true;
      widestTag = std::max(widestTag, metrics.horizontalAdvance(TagLabel(point.tags)));
    }
  }
  if (points.empty()) layout.firstTime = layout.lastTime = 0;
  // The floor of 1 gives all-zero data a usable step, and the next line keeps at least one
  // interval on the axis. The right axis is handled the same way.
  layout.leftStep = NiceStep(std::max(top, 1.0), 5);
  layout.leftTop = std::max(1.0, std::ceil(top / layout.leftStep)) * layout.leftStep;
  layout.rightStep = NiceStep(std::max(ratioTop, 1.0), 5);
  layout.rightTop = std::max(1.0, std::ceil(ratioTop / layout.rightStep)) * layout.rightStep;

  // The order matters from here on: the side margins need the axis tops, whose number widths they
  // hold, and the x positions need the finished plot rectangle. All margins scale with the text
  // height h.
  const double h = layout.textHeight;
  const double left = metrics.horizontalAdvance(AxisNumber(layout.leftTop)) + h;
  const double right = metrics.horizontalAdvance(AxisNumber(layout.rightTop) + "%") + h;
  // Tags are written at 45 degrees under the dates.
  const double tagBand = anyTag ? std::min(widestTag, 12 * h) * 0.72 + h : 0;
  // In units of h from the top of the area, the legend takes 0.2 to 1.2 and the left axis title
  // 1.3 to 2.3, which leaves a small gap above the plot at 2.6.
  const double topMargin = 2.6 * h;  // the legend and the axes' titles
  const double bottom = 1.6 * h + tagBand;
  // The minimum of 1 keeps the plot from getting a zero or negative size when the margins exceed
  // the area.
  layout.plot =
      QRectF(area.left() + left, area.top() + topMargin, std::max(1.0, area.width() - left - right),
             std::max(1.0, area.height() - topMargin - bottom));
  layout.x.reserve(points.size());
  for (const HistoryPoint& point : points) layout.x.push_back(layout.TimeX(point.time));
  return layout;
}

// Date labels: "yyyy-MM" over years, "yyyy-MM-dd" over weeks, the day and
// the time of day over a shorter span; on the clock of the newest commit's
// committer, as the table's dates are on each committer's clock.
QString TimeLabel(int64_t t, int64_t span, int offsetMinutes) {
  // The offset is in minutes and QTimeZone takes seconds: 540 becomes 32400, nine hours ahead of
  // UTC. The format depends on the span of the whole chart, not on t, so all labels of one chart
  // look alike; the limits are 730 and 14 days.
  const QDateTime at = QDateTime::fromSecsSinceEpoch(t, QTimeZone(offsetMinutes * 60));
  if (span > 2 * 365 * 86400LL) return at.toString(QStringLiteral("yyyy-MM"));
  if (span > 14 * 86400LL) return at.toString(QStringLiteral("yyyy-MM-dd"));
  return at.toString(QStringLiteral("MM-dd hh:mm"));
}

// Draws one series: the line first, then round markers over it. Points are joined in vector order,
// not sorted by time. The value function may return NaN for a point without a value; `right` picks
// the axis to scale by.
void DrawSeries(QPainter& painter, const Layout& layout, const std::vector<HistoryPoint>& points,
                const QColor& color, Qt::PenStyle style, double (*value)(const HistoryTotals&),
                bool right) {
  QPen pen(color, 2.0, style);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  QPainterPath path;
  // False while the next valid point must begin a new stretch with moveTo. Values 5, NaN, 7, 8
  // give a lone start at 5 and a line from 7 to 8; the lone point shows through its marker.
  bool open = false;
  for (size_t i = 0; i < points.size(); ++i) {
    const double v = value(points[i].totals);
    if (std::isnan(v)) {
      open = false;  // a gap where C÷B has no value
      continue;
    }
    const QPointF at(layout.x[i], right ? layout.RightY(v) : layout.LeftY(v));
    if (open)
      path.lineTo(at);
    else
      path.moveTo(at);
    open = true;
  }
  painter.drawPath(path);
  if (points.size() > kMostMarkers) return;
  // A fresh solid pen, so that a dashed series still gets closed marker outlines; the white fill
  // hides the line beneath.
  painter.setPen(QPen(color, 1.0));
  painter.setBrush(Qt::white);
  // Up to 100 points get radius 3, and 101 to 400 get radius 2.
  const double radius = points.size() > 100 ? 2.0 : 3.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const double v = value(points[i].totals);
    if (std::isnan(v)) continue;
    painter.drawEllipse(QPointF(layout.x[i], right ? layout.RightY(v) : layout.LeftY(v)), radius,
                        radius);
  }
}

double Effective(const HistoryTotals& t) { return static_cast<double>(t.effective); }
double Comment(const HistoryTotals& t) { return static_cast<double>(t.comment); }
double Ratio(const HistoryTotals& t) { return RatioPercent(t); }

}  // namespace

CHistoryChart::CHistoryChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(kObjectName));
  setMouseTracking(true);
  setMinimumSize(320, 200);
  // Paint fills its whole area with white itself, so no background fill is needed before it.
  setAutoFillBackground(false);
}

CHistoryChart::~CHistoryChart() = default;

void CHistoryChart::AppendPoints(const std::vector<HistoryPoint>& points) {
  m_points.insert(m_points.end(), points.begin(), points.end());
  update();
}

// Works from its arguments alone and reads no member, so it can draw on any painter and area. The
// outer save and restore return the painter as it came, including on the early exit for an empty
// list.
void CHistoryChart::Paint(QPainter& painter, const QRectF& area,
                          const std::vector<HistoryPoint>& points, const QFont& font) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(area, Qt::white);
  const Layout layout = MakeLayout(area, points, font);
  const QRectF& plot = layout.plot;
  const double h = layout.textHeight;
  painter.setFont(Sized(font, 12));
  const QFontMetricsF metrics(painter.font());

  // The grid and the two value axes.
  for (double v = 0; v <= layout.leftTop + layout.leftStep / 2; v += layout.leftStep) {
    // The half step allowed beyond the top in the loop condition absorbs rounding from repeated
    // addition: a step such as 0.2 may land just above the top, and that last line must still be
    // drawn.
    const double y = layout.LeftY(v);
    painter.setPen(QPen(kGridColor, 1.0));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), y - h / 2, plot.left() - area.left() - h / 3, h),
                     Qt::AlignRight | Qt::AlignVCenter, AxisNumber(v));
  }
  painter.setPen(kRatioColor.darker(120));
  for (double v = 0; v <= layout.rightTop + layout.rightStep / 2; v += layout.rightStep) {
    const double y = layout.RightY(v);
    painter.drawText(QRectF(plot.right() + h / 3, y - h / 2, area.right() - plot.right(), h),
                     Qt::AlignLeft | Qt::AlignVCenter, AxisNumber(v) + QLatin1Char('%'));
  }
  painter.setPen(QPen(Qt::black, 1.0));
  painter.drawRect(plot);

  // The axes' titles and the legend above the plot.
  const double titleY = plot.top() - 1.3 * h;
  painter.drawText(QRectF(area.left(), titleY, plot.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                   UiText(kStepsAxis));
  struct Entry {
    QColor color;
    Qt::PenStyle style;
    QString text;
  };
  // Columns 4, 5 and 6 supply the titles, the same ones ToolTipText uses. Colour and line style
  // must match the DrawSeries calls at the end of Paint.
  const Entry legend[] = {
      {kEffectiveColor, Qt::SolidLine, ShownColumnTitle(4)},
      {kCommentColor, Qt::SolidLine, ShownColumnTitle(5)},
      {kRatioColor, Qt::DashLine, UiText(kRightAxis).arg(ShownColumnTitle(6))},
  };
  double legendX = plot.left() + metrics.horizontalAdvance(UiText(kStepsAxis)) + 2 * h;
  const double legendY = area.top() + 0.2 * h;
  for (const Entry& entry : legend) {
    painter.setPen(QPen(entry.color, 2.0, entry.style));
    painter.drawLine(QPointF(legendX, legendY + h / 2),
                     QPointF(legendX + 1.8 * h, legendY + h / 2));
    painter.setPen(Qt::black);
    const double width = metrics.horizontalAdvance(entry.text);
    painter.drawText(QRectF(legendX + 2.2 * h, legendY, width + 2, h),
                     Qt::AlignLeft | Qt::AlignVCenter, entry.text);
    legendX += 2.2 * h + width + 1.5 * h;
  }

  // Axes and legend are already drawn at this point. Returning here is also required, because the
  // time axis reads points.back().
  if (points.empty()) {
    painter.setPen(Qt::darkGray);
    painter.drawText(plot, Qt::AlignCenter, UiText(kNoPoints));
    painter.restore();
    return;
  }

  // The time axis: a few dates spread over the span.
  const int64_t span = layout.lastTime - layout.firstTime;
  const int offset = points.back().offset;
  const QString widestLabel = TimeLabel(layout.lastTime, span, offset);
  // As many labels as fit with 2h between them, but at least two, for both ends of the span. A
  // plot 600 wide with labels of 80 and h of 15 gives 600 / 110, so 5 labels a quarter of the span
  // apart.
  const int labels =
      span == 0 ? 1
                : std::max(2, static_cast<int>(plot.width() /
                                               (metrics.horizontalAdvance(widestLabel) + 2 * h)));
  painter.setPen(Qt::black);
  double lastRight = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < labels; ++i) {
    const int64_t t = labels == 1 ? layout.firstTime : layout.firstTime + span * i / (labels - 1);
    const double x = layout.TimeX(t);
    const QString text = TimeLabel(t, span, offset);
    const double width = metrics.horizontalAdvance(text);
    // Labels near the ends are pushed inwards to stay within the area, while their tick stays at
    // the true x. As this can bring neighbours together, the next line skips one that would come
    // within h/2 of the last label drawn.
    const double left = std::clamp(x - width / 2, area.left(), area.right() - width);
    if (left < lastRight + h / 2) continue;
    lastRight = left + width;
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + h / 4));
    painter.drawText(QRectF(left, plot.bottom() + h / 4, width + 1, h), Qt::AlignCenter, text);
  }

  // Tags: a dotted line up the plot and the name under the dates, slanted;
  // a name that would overlap the previous one is left out (the tooltip
  // and the table still name it).
  double lastTagX = -std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].tags.empty()) continue;
    const double x = layout.x[i];
    painter.setPen(QPen(kTagColor, 1.0, Qt::DotLine));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    if (x - lastTagX < h) continue;
    // Set when a name is written, not for skipped ones, so gaps count from the last visible name.
    // With h 15 and tags at 100, 110 and 118, the second name is left out and the third is drawn.
    lastTagX = x;
    painter.save();
    // Moving the origin to the tag's place before turning makes the text pivot there and run down
    // to the right. The inner save and restore keep the rotation from the next tag.
    painter.translate(x, plot.bottom() + 1.4 * h);
    painter.rotate(45);
    painter.setPen(kTagColor);
    painter.drawText(QPointF(0, metrics.ascent() / 2), TagLabel(points[i].tags));
    painter.restore();
  }

  // Set last, since the labels and tag names lie outside the plot. The 4 extra pixels keep markers
  // on the border whole.
  painter.setClipRect(plot.adjusted(-4, -4, 4, 4));
  DrawSeries(painter, layout, points, kEffectiveColor, Qt::SolidLine, &Effective, false);
  DrawSeries(painter, layout, points, kCommentColor, Qt::SolidLine, &Comment, false);
  DrawSeries(painter, layout, points, kRatioColor, Qt::DashLine, &Ratio, true);
  painter.restore();
}

QImage CHistoryChart::Render(QSize size) const {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), m_points, font());
  // Ends painting before the image is handed back, so no active painter is still attached to it.
  painter.end();
  return image;
}

// Gives the index of the point nearest in x, or -1. Height matters just for staying within the
// plot plus 8 pixels, so the pointer need not be on a line. The layout takes the same rectangle,
// points and font as paintEvent, which keeps hits in step with what is on screen.
int CHistoryChart::PointAt(QPointF position) const {
  if (m_points.empty()) return -1;
  const Layout layout = MakeLayout(QRectF(rect()), m_points, font());
  if (position.y() < layout.plot.top() - kHitDistance ||
      position.y() > layout.plot.bottom() + kHitDistance)
    return -1;
  int best = -1;
  double bestDistance = kHitDistance;
  for (size_t i = 0; i < layout.x.size(); ++i) {
    const double distance = std::abs(layout.x[i] - position.x());
    // Exactly 8 pixels away still counts, and of equally near points the later one wins, as when
    // several share one commit time.
    if (distance <= bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// One line per fact, with the tag line present just for tagged points. An index past the end gives
// an empty text.
QString CHistoryChart::ToolTipText(size_t index) const {
  if (index >= m_points.size()) return {};
  const HistoryPoint& point = m_points[index];
  const HistoryTotals& t = point.totals;
  QStringList lines;
  lines << QString::fromStdString(point.commit.substr(0, kHistoryShortCommitDigits) + "  " +
                                  HistoryDateText(point));
  lines << QString::fromStdString(point.subject);
  if (!point.tags.empty())
    lines << UiText(kTagsLabel) + QStringLiteral(": ") +
                 QString::fromStdString(HistoryTagsText(point));
  lines << ShownColumnTitle(4) + QStringLiteral(": ") +
               QString::fromStdString(CountText(t.effective));
  lines << ShownColumnTitle(5) + QStringLiteral(": ") +
               QString::fromStdString(CountText(t.comment));
  lines << ShownColumnTitle(6) + QStringLiteral(": ") +
               ShownCoreText(HistoryRatioText(t.comment, t.effective));
  return lines.join(QLatin1Char('\n'));
}

void CHistoryChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter, QRectF(rect()), m_points, font());
}

bool CHistoryChart::event(QEvent* event) {
  // Tooltip requests are answered here and reported as handled, even when no point is near; then
  // an earlier tooltip is hidden. Other events must reach QWidget::event, which dispatches
  // painting among others.
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = PointAt(help->pos());
    if (index >= 0)
      QToolTip::showText(help->globalPos(), ToolTipText(static_cast<size_t>(index)), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace quorvix
