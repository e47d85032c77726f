// Paints the cells of the result list. The decisions come from the core's
// row drawing (row_drawing.h): whether the row is highlighted, and for each
// cell the text cut to its width with "..." and where and how it is aligned.
// This class only fills and draws what those decisions say, in the view's
// font and palette.
#pragma once

#include <QStyledItemDelegate>
#include <string_view>

#include "core/list/row_drawing.h"
#include "core/list/text_measurer.h"

class QRect;

namespace quorvix {

// The drawing of one cell of column `column` (0 = column 1) whose rectangle
// is `cell`: for column 1 the text is cut with margin 4 and placed left-aligned
// 2 pixels inside the cell; for the others it is cut with margin 12 and placed
// 6 pixels inside, aligned as `align` says if it fits and left-aligned if it
// was cut. An empty text comes back empty (nothing to draw).
CellDrawing LayoutListCell(const QRect& cell, int column, std::string_view utf8Text,
                           CellAlign align, const TextMeasurer& measurer);

class ListCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit ListCellDelegate(QObject* parent = nullptr);

  // Whether selected rows stay highlighted while the list does not have the
  // keyboard focus (on by default: the result list keeps its selection
  // visible).
  void SetShowSelectionAlways(bool on) { m_showSelectionAlways = on; }
  bool ShowSelectionAlways() const { return m_showSelectionAlways; }

  // Fills the cell and draws its text, unless the text runs beyond the
  // cell (a column too narrow for even the beginning and "..."): such a
  // text is drawn by PaintOverflowingText once every cell is painted, so the
  // cells after it do not cover it.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // Draws the cell's text when it runs beyond the cell; nothing otherwise.
  void PaintOverflowingText(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const;

  // Whether a row whose cells carry `option`'s state is drawn highlighted.
  bool IsHighlighted(const QStyleOptionViewItem& option) const;

 private:
  // The cell's text as laid out; `overflows` tells whether it runs beyond
  // the cell.
  CellDrawing Layout(const QStyleOptionViewItem& option, const QModelIndex& index,
                     bool* overflows) const;
  void DrawText(QPainter* painter, const QStyleOptionViewItem& option,
                const CellDrawing& drawing) const;

  bool m_showSelectionAlways = true;
};

}  // namespace quorvix
