// CHistoryChart: the line chart of a history. Against time (the commits'
// dates, oldest left): the effective steps B and the comment lines C on the
// left axis, the comment ratio C÷B in percent on the right axis, a marker
// at every point, and the tag names under the time axis at the points they
// name. Hovering over a point shows its commit, date, subject, tags and
// numbers.
//
// The drawing is one function on any QPainter, so the window, the PNG and
// SVG exports and the printout draw the same chart. Lengths are in the
// painter's logical units and fonts are sized in pixels, so a printer
// draws it by scaling the painter.
#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

#include "core/history/history_run.h"

class QPainter;

namespace quorvix {

class CHistoryChart : public QWidget {
  Q_OBJECT

 public:
  static constexpr char kObjectName[] = "historyChart";

  explicit CHistoryChart(QWidget* parent);
  ~CHistoryChart() override;

  // Adds points after the ones shown (oldest first) and redraws.
  void AppendPoints(const std::vector<HistoryPoint>& points);
  const std::vector<HistoryPoint>& Points() const { return m_points; }

  // Draws the chart of `points` into `area` with `painter`; `font` gives the
  // family of the texts.
  static void Paint(QPainter& painter, const QRectF& area, const std::vector<HistoryPoint>& points,
                    const QFont& font);
  // The chart of the points shown, drawn on a white image of `size` pixels.
  QImage Render(QSize size) const;

  // The point whose x lies nearest `position` (widget coordinates) within a
  // few pixels, inside the plot; -1 when none.
  int PointAt(QPointF position) const;
  // The tooltip of point `index`.
  QString ToolTipText(size_t index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  std::vector<HistoryPoint> m_points;
};

}  // namespace quorvix
