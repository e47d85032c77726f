/*
 * Paints list cells in two passes that share one layout. paint() fills the background and draws
 * text that fits its cell; text that would leave the cell is left to PaintOverflowingText(). That
 * second pass has to follow the filling of the neighbouring cells, or their backgrounds would
 * cover the text. Layout() decides which pass a cell belongs to, so its text is drawn by exactly
 * one of them.
 */
#include "gui/widgets/list_cell_delegate.h"

#include <QAbstractItemView>
#include <QByteArray>
#include <QPainter>

#include "gui/widgets/qt_rect.h"
#include "gui/widgets/qt_text_measurer.h"
#include "gui/widgets/result_list_model.h"

namespace quorvix {

namespace {

// A model that gives no alignment yields an empty flag set, which ends up as left.
CellAlign AlignOf(const QModelIndex& index) {
  const Qt::Alignment align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
  if (align & Qt::AlignRight) return CellAlign::kRight;
  if (align & Qt::AlignHCenter) return CellAlign::kCenter;
  return CellAlign::kLeft;
}

Qt::Alignment ToQtAlignment(CellAlign align) {
  switch (align) {
    case CellAlign::kRight:
      return Qt::AlignRight;
    case CellAlign::kCenter:
      return Qt::AlignHCenter;
    case CellAlign::kLeft:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

// LayoutRow() works on whole rows, so a single cell is presented as a row of its own and the
// matching entry of the result is picked: cells[0] for column 0, cells[1] for a later one.
CellDrawing LayoutListCell(const QRect& cell, int column, std::string_view utf8Text,
                           CellAlign align, const TextMeasurer& measurer) {
  const Rect bounds = ToRect(cell);
  RowDrawInput input;
  input.bounds = bounds;
  if (column == 0) {
    input.firstLabel = bounds;
    input.firstText = utf8Text;
    return LayoutRow(input, {}, {}, measurer).cells[0];
  }
  // A later column is laid out as the sub-item after an empty first column
  // that ends where this cell begins.
  input.firstLabel = {bounds.left, bounds.top, bounds.left, bounds.bottom};
  input.subItems.push_back({cell.width(), align, utf8Text});
  return LayoutRow(input, {}, {}, measurer).cells[1];
}

ListCellDelegate::ListCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Without a widget in the option the list counts as unfocused, and the highlight then depends on
// m_showSelectionAlways.
bool ListCellDelegate::IsHighlighted(const QStyleOptionViewItem& option) const {
  RowDrawState row;
  row.selected = option.state.testFlag(QStyle::State_Selected);
  ListDrawState list;
  list.hasFocus = option.widget != nullptr && option.widget->hasFocus();
  list.showSelectionAlways = m_showSelectionAlways;
  return IsRowHighlighted(row, list);
}

CellDrawing ListCellDelegate::Layout(const QStyleOptionViewItem& option, const QModelIndex& index,
                                     bool* overflows) const {
  const QVariant bytes = index.data(ResultListModel::kUtf8TextRole);
  // The stored bytes are preferred; a model without that role is served from its display text.
  const QByteArray utf8 =
      bytes.isValid() ? bytes.toByteArray() : index.data(Qt::DisplayRole).toString().toUtf8();
  const QFontMetrics metrics(option.font);
  const QtTextMeasurer measurer{metrics};
  CellDrawing drawing =
      LayoutListCell(option.rect, index.column(),
                     std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                     AlignOf(index), measurer);
  const QRect textRect = ToQRect(drawing.textRect);
  // QRect::right() is the last pixel inside, so the edge compared below is right() + 1. For a cell
  // at 100 with width 80 that edge is 180: text starting at 104 fits with width 76 and overflows
  // with 77. Empty text has width 0 and never overflows.
  const int textWidth =
      drawing.text.empty() ? 0
                           : metrics.horizontalAdvance(QString::fromUtf8(
                                 drawing.text.data(), static_cast<qsizetype>(drawing.text.size())));
  // Left-aligned text starts at the text rectangle's left edge.
  *overflows = !drawing.text.empty() && (textRect.left() < option.rect.left() ||
                                         textRect.left() + textWidth > option.rect.right() + 1);
  return drawing;
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool highlighted = IsHighlighted(option);
  const QPalette& palette = option.palette;
  // The Active group is named outright, so the colours stay the same when the window loses
  // activation.
  painter->fillRect(option.rect, highlighted ? palette.color(QPalette::Active, QPalette::Highlight)
                                             : palette.color(QPalette::Active, QPalette::Base));
  bool overflows = false;
  const CellDrawing drawing = Layout(option, index, &overflows);
  if (!overflows) DrawText(painter, option, drawing);
}

void ListCellDelegate::PaintOverflowingText(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  // Runs the same layout as paint() on the same option and index, so both reach the same decision.
  // The background is not touched here, because filling it again would erase text that reached in
  // from a neighbour.
  bool overflows = false;
  const CellDrawing drawing = Layout(option, index, &overflows);
  if (overflows) DrawText(painter, option, drawing);
}

void ListCellDelegate::DrawText(QPainter* painter, const QStyleOptionViewItem& option,
                                const CellDrawing& drawing) const {
  if (drawing.text.empty()) return;
  const bool highlighted = IsHighlighted(option);
  const QPalette& palette = option.palette;
  // The painter is shared with the other cells, so its font and pen are put back afterwards.
  painter->save();
  painter->setFont(option.font);
  painter->setPen(highlighted ? palette.color(QPalette::Active, QPalette::HighlightedText)
                              : palette.color(QPalette::Active, QPalette::Text));
  // TextDontClip lets the text run past its rectangle, which the overflowing pass depends on.
  // TextSingleLine keeps line breaks in a text from starting a second line.
  painter->drawText(
      ToQRect(drawing.textRect),
      static_cast<int>(ToQtAlignment(drawing.align) | Qt::AlignVCenter | Qt::TextSingleLine |
                       Qt::TextDontClip),
      QString::fromUtf8(drawing.text.data(), static_cast<qsizetype>(drawing.text.size())));
  painter->restore();
}

}  // namespace quorvix
