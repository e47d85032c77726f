/*
 * Shows the result list as a table with whole-row selection and draws what the cells leave out:
 * texts running beyond narrow columns, the highlight out to the right edge and a frame around the
 * focused row. The delegate paints the cells; paintEvent lets the base class finish and then
 * paints over it. These extras lie outside the cells Qt repaints by itself, so the focus,
 * selection and current-row handlers request those areas. They call the base handler first and
 * then read the resulting state. Signals report activation, handled input and the selected count.
 */
#include "gui/widgets/list_view_ex.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "core/list/row_drawing.h"
#include "gui/widgets/font_substitution.h"
#include "gui/widgets/list_cell_delegate.h"
#include "gui/widgets/qt_rect.h"
#include "gui/widgets/result_list_model.h"

namespace quorvix {

namespace {

// Pixels added to the font's line height for a row.
constexpr int kRowPadding = 4;

}  // namespace

CListViewEx::CListViewEx(QWidget* parent)
    : QTableView(parent),
      m_model(new ResultListModel(this)),
      m_delegate(new ListCellDelegate(this)) {
  // SetUp installs the model, which gives the header its sections; widths applied before that
  // would have nothing to act on.
  SetUp();
  // Starts from the table that CaptureColumnWidths writes, so captured widths carry over to the
  // next list made this way.
  ApplyColumnWidths(ColumnWidthTable());
}

CListViewEx::CListViewEx(std::vector<ListColumn> columns, std::span<const int32_t> widths,
                         QWidget* parent)
    : QTableView(parent),
      m_model(new ResultListModel(std::move(columns), this)),
      m_delegate(new ListCellDelegate(this)) {
  SetUp();
  ApplyColumnWidths(widths);
}

void CListViewEx::SetUp() {
  setModel(m_model);
  setItemDelegate(m_delegate);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setShowGrid(false);
  // The delegate cuts texts to the cell itself, so Qt's own wrapping and eliding are both off.
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  // Tab moves the focus out of the list instead of stepping through its cells.
  setTabKeyNavigation(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The rows and titles in the program's interface font (font_substitution.h)
  // at the size the desktop gives.
  QFont listFont = font();
  listFont.setFamily(UiFontFamily());
  setFont(listFont);

  QHeaderView* rows = verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  // A line height of 17 gives rows of 17 + 4 = 21 pixels. changeEvent repeats this sum when the
  // font changes, so the two must agree.
  rows->setDefaultSectionSize(fontMetrics().height() + kRowPadding);

  QHeaderView* columns = horizontalHeader();
  columns->setSectionsClickable(false);
  columns->setSortIndicatorShown(false);
  columns->setHighlightSections(false);
  columns->setSectionsMovable(false);
  // The last column keeps the width it was given; paintEvent fills the space to its right.
  columns->setStretchLastSection(false);
  // A width of 0 is accepted by ApplyColumnWidths, and a larger minimum would widen such a column.
  columns->setMinimumSectionSize(0);
  columns->setSectionResizeMode(QHeaderView::Interactive);
}

CListViewEx::~CListViewEx() = default;

int CListViewEx::RowCount() const { return m_model->rowCount(); }

int CListViewEx::ColumnCount() const { return m_model->columnCount(); }

void CListViewEx::ApplyColumnWidths(std::span<const int32_t> widths) {
  // Surplus widths are ignored and columns without one keep their size: 3 widths for 5 columns set
  // the first 3.
  const size_t count = std::min(widths.size(), static_cast<size_t>(ColumnCount()));
  for (size_t i = 0; i < count; ++i) {
    horizontalHeader()->resizeSection(static_cast<int>(i),
                                      std::clamp<int32_t>(widths[i], 0, kMaxColumnWidth));
  }
}

// Entries past the list's last column stay 0, and columns past kColumnCount are left out;
// ColumnWidthList returns them all.
ColumnWidths CListViewEx::CurrentColumnWidths() const {
  ColumnWidths widths{};
  for (size_t i = 0; i < kColumnCount && i < static_cast<size_t>(ColumnCount()); ++i) {
    widths[i] = horizontalHeader()->sectionSize(static_cast<int>(i));
  }
  return widths;
}

std::vector<int32_t> CListViewEx::ColumnWidthList() const {
  std::vector<int32_t> widths;
  for (int i = 0; i < ColumnCount(); ++i) widths.push_back(horizontalHeader()->sectionSize(i));
  return widths;
}

// Const for the view, yet it overwrites the shared table from which the first constructor takes
// its widths.
void CListViewEx::CaptureColumnWidths() const { ColumnWidthTable() = CurrentColumnWidths(); }

// Returns inclusive pairs of first and last row, in ascending order and with a gap between
// neighbours. SelectedCount and SelectedRows rely on this to take each row once.
std::vector<std::pair<int, int>> CListViewEx::SelectedRuns() const {
  std::vector<std::pair<int, int>> runs;
  const QItemSelection selection = selectionModel()->selection();
  runs.reserve(static_cast<size_t>(selection.size()));
  for (const QItemSelectionRange& range : selection) {
    if (range.isValid()) runs.emplace_back(range.top(), range.bottom());
  }
  // Ranges of one selection may overlap (a row selected twice); merge them so
  // every row counts once.
  std::sort(runs.begin(), runs.end());
  std::vector<std::pair<int, int>> merged;
  for (const auto& run : runs) {
    // The + 1 also joins runs that only touch: 2-4 and 5-7 become 2-7. The max keeps 2-6 whole
    // when 3-4 follows. Thanks to the sort, only the last merged run can meet the next one.
    if (!merged.empty() && run.first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, run.second);
    } else {
      merged.push_back(run);
    }
  }
  return merged;
}

int CListViewEx::SelectedCount() const {
  int count = 0;
  // Both ends are included: runs 2-4 and 8-8 count 3 + 1 = 4 rows.
  for (const auto& [first, last] : SelectedRuns()) count += last - first + 1;
  return count;
}

std::vector<int> CListViewEx::SelectedRows() const {
  std::vector<int> rows;
  for (const auto& [first, last] : SelectedRuns()) {
    for (int row = first; row <= last; ++row) rows.push_back(row);
  }
  return rows;
}

void CListViewEx::SelectAllRows() {
  // An empty list has no last row; the corner below would ask for row -1.
  if (RowCount() == 0) return;
  const QItemSelection all(m_model->index(0, 0), m_model->index(RowCount() - 1, ColumnCount() - 1));
  selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

void CListViewEx::ClearSelectedRows() { selectionModel()->clearSelection(); }

// The current row carries the focus frame and need not be selected; -1 means there is none.
int CListViewEx::CurrentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

// Only the height counts, so a point to the right of the last column still hits its row; below the
// last row the result is -1.
int CListViewEx::RowAtPoint(const QPoint& viewportPos) const { return rowAt(viewportPos.y()); }

void CListViewEx::ScrollToLastRow() {
  // Lays out rows appended since the last paint first, so the scroll range
  // already covers them.
  if (RowCount() > 0) scrollToBottom();
}

// Right edge of the columns in viewport pixels: columns 500 wide in total, scrolled by 120, end at
// 380.
int CListViewEx::ColumnsRight() const {
  return horizontalHeader()->length() - horizontalHeader()->offset();
}

// Spans the viewport rather than the columns, so an update also reaches the highlight and frame
// drawn beyond the last column.
QRect CListViewEx::FullRowRect(int row) const {
  return QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
}

QItemSelectionModel::SelectionFlags CListViewEx::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
  QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
  // Shift without Ctrl selects the rows from the anchor to the clicked or
  // reached row and nothing else, as a report list does (Qt would keep what
  // earlier Ctrl+clicks selected).
  const auto* input = dynamic_cast<const QInputEvent*>(event);
  // Select with Current means the range from the anchor is being extended; adding Clear drops the
  // other selected rows first. For a null event or one that is not input the cast gives null, and
  // Qt's flags pass unchanged.
  if (input != nullptr && flags.testFlag(QItemSelectionModel::Current) &&
      flags.testFlag(QItemSelectionModel::Select)) {
    const Qt::KeyboardModifiers modifiers = input->modifiers();
    if (modifiers.testFlag(Qt::ShiftModifier) && !modifiers.testFlag(Qt::ControlModifier)) {
      flags |= QItemSelectionModel::Clear;
    }
  }
  return flags;
}

void CListViewEx::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // Rows are as high as a line of the list's font.
  if (event->type() == QEvent::FontChange) {
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
  }
}

void CListViewEx::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const int count = RowCount();
  const QRect area = event->rect();
  const int first = rowAt(area.top());
  // A first row of -1 means the area to repaint starts below the last row, where there is nothing
  // to add.
  if (count == 0 || first < 0) return;
  // An area reaching below the rows ends at the last one: with 10 rows, last is 9.
  const int last = rowAt(area.bottom()) < 0 ? count - 1 : rowAt(area.bottom());

  // What the cells leave to draw: the highlight between the last column and
  // the window's right edge, and the focus frame around the whole row.
  ListDrawState list;
  list.hasFocus = hasFocus();
  list.showSelectionAlways = m_delegate->ShowSelectionAlways();
  list.toClientEdge = true;
  list.clientWidth = viewport()->width();
  const int columnsLeft = columnViewportPosition(0);
  const int columnsRight = ColumnsRight();
  const int current = CurrentRow();
  // Taken from the Active group, so the strip keeps its colour while the window is inactive.
  const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);

  QPainter painter(viewport());
  // Comes before the loop, so the strip and the focus frame end up on top of these texts.
  PaintOverflowingTexts(painter, first, last);
  for (int row = first; row <= last; ++row) {
    const int top = rowViewportPosition(row);
    const int bottom = top + rowHeight(row);
    const Rect bounds{columnsLeft, top, columnsRight, bottom};
    const Rect label{columnsLeft, top, columnsLeft + columnWidth(0), bottom};
    RowDrawState state;
    // Column 0 can stand for the whole row because the selection behaviour is SelectRows.
    state.selected = selectionModel()->isSelected(m_model->index(row, 0));
    state.focused = row == current;
    const Rect fill = RowFillRect(bounds, label, list.toClientEdge, list.clientWidth);
    // Only the part past the columns is filled, since filling the whole row would cover the texts
    // already drawn. Columns ending at 380 and a fill reaching 600 leave a strip 220 wide.
    if (IsRowHighlighted(state, list) && fill.right > columnsRight) {
      painter.fillRect(QRect(columnsRight, top, fill.right - columnsRight, bottom - top),
                       highlight);
    }
    if (state.focused && list.hasFocus) {
      painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Text), 1, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      // A 1-pixel pen draws one pixel beyond the rectangle's width and height; the adjustment
      // keeps the frame inside the row.
      painter.drawRect(ToQRect(fill).adjusted(0, 0, -1, -1));
    }
  }
}

void CListViewEx::PaintOverflowingTexts(QPainter& painter, int first, int last) {
  // Only a column narrower than its margins, "..." and one character can
  // hold a text that runs beyond it.
  const QHeaderView* header = horizontalHeader();
  // A limit for picking candidates: with "..." 9 wide and a widest character of 20, columns under
  // 12 + 9 + 20 = 41 are examined. PaintOverflowingText then decides for each cell. The first
  // column's smaller margin is covered by the same limit.
  const int mayOverflowBelow =
      2 * 6 + fontMetrics().horizontalAdvance(QStringLiteral("...")) + fontMetrics().maxWidth();
  std::vector<int> narrow;
  for (int position = 0; position < header->count(); ++position) {
    const int column = header->logicalIndex(position);
    if (!header->isSectionHidden(column) && header->sectionSize(column) < mayOverflowBelow)
      narrow.push_back(column);
  }
  if (narrow.empty()) return;
  for (int row = first; row <= last; ++row) {
    for (int column : narrow) {
      const QModelIndex index = m_model->index(row, column);
      // The options of the base class's painting are not available here, so each cell gets a new
      // one. initViewItemOption supplies the font and palette; the rectangle and the selected
      // state have to be added.
      QStyleOptionViewItem option;
      initViewItemOption(&option);
      option.rect = visualRect(index);
      if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
      m_delegate->PaintOverflowingText(&painter, option, index);
    }
  }
}

void CListViewEx::mousePressEvent(QMouseEvent* event) {
  const bool left = event->button() == Qt::LeftButton;
  QTableView::mousePressEvent(event);
  // Sent for each left press, even one that leaves the selection as it was.
  if (left) emit selectionInputHandled();
}

void CListViewEx::mouseDoubleClickEvent(QMouseEvent* event) {
  // The row is found before the base handler runs, because slots on its signals may scroll or
  // change the list. Other buttons and the empty area give -1 and activate nothing.
  const int row = event->button() == Qt::LeftButton ? RowAtPoint(event->position().toPoint()) : -1;
  QTableView::mouseDoubleClickEvent(event);
  if (row >= 0) emit rowActivated(row);
}

void CListViewEx::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    // Ctrl+C belongs to the window's commands (the totals); the list copies
    // nothing itself.
    event->ignore();
    return;
  }
  // Enter on a current row is consumed here; without one it goes to QTableView like other keys.
  // Either way selectionInputHandled follows.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && CurrentRow() >= 0) {
    event->accept();
    emit rowActivated(CurrentRow());
  } else {
    QTableView::keyPressEvent(event);
  }
  emit selectionInputHandled();
}

void CListViewEx::RepaintFocusRow() {
  const bool always = m_delegate->ShowSelectionAlways();
  // When the selection is always shown, a focus change does not alter its highlight, so the
  // selected rows are not even collected and an empty vector is passed.
  const std::vector<int> rows = RowsToRepaintOnFocusChange(
      false, true, CurrentRow(), always ? std::vector<int>() : SelectedRows(), always);
  const QRect visible = viewport()->rect();
  for (int row : rows) {
    const QRect rect = FullRowRect(row);
    if (rect.intersects(visible)) viewport()->update(rect);
  }
}

// The strip beside the columns belongs to no cell, so a selection change alone would leave its old
// highlight standing. It is worked out from row 0, whose top is negative once the list is scrolled
// down.
void CListViewEx::RepaintClientEdgeStrip() {
  if (RowCount() == 0) return;
  const int top = rowViewportPosition(0);
  const Rect firstRow{columnViewportPosition(0), top, ColumnsRight(), top + rowHeight(0)};
  const std::optional<Rect> strip = ClientEdgeRepaintRect(
      true, true, RowCount(), firstRow, ToRect(viewport()->rect()), viewport()->width());
  if (strip) viewport()->update(ToQRect(*strip));
}

void CListViewEx::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  RepaintFocusRow();
}

void CListViewEx::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  RepaintFocusRow();
}

void CListViewEx::selectionChanged(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  RepaintClientEdgeStrip();
  // Sent on each selection change even if the number stays the same: moving from row 3 to row 5
  // reports 1 again.
  emit selectedCountChanged(SelectedCount());
}

void CListViewEx::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // The frame crosses the full width, so the old row is repainted to remove it and the new row to
  // show it.
  if (previous.isValid()) viewport()->update(FullRowRect(previous.row()));
  if (current.isValid()) viewport()->update(FullRowRect(current.row()));
}

}  // namespace quorvix
