// The result list control: a report list (by default the result list's
// eight columns) with full-row selection. A selected row is highlighted across all its columns and on to
// the right edge of the window when the columns end before it, and stays
// highlighted while the list does not have the keyboard focus; the current
// row of a focused list carries a focus frame around the whole row. Cell
// texts too wide for their column are cut and end in "..." (list_cell_delegate.h).
// Rows stay in the order they were added: a click on a column header does
// nothing but what a header always does (its edges resize the columns).
//
// The control owns its rows (ResultListModel). Rows have one fixed height, so
// the list stays smooth with hundreds of thousands of rows.
#pragma once

#include <QTableView>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/list/column_table.h"
#include "core/list/row_text.h"

namespace quorvix {

class ListCellDelegate;
class ResultListModel;
struct ListColumn;

class CListViewEx : public QTableView {
  Q_OBJECT

 public:
  // The widest column the list accepts; wider widths (a damaged setting) are
  // narrowed to this so the total width of the columns cannot overflow.
  static constexpr int kMaxColumnWidth = 32767;

  // Creates the list with its columns at the widths of the column-width
  // table (ColumnWidthTable()).
  explicit CListViewEx(QWidget* parent = nullptr);
  // Creates a list of `columns` at `widths` (column 1 first); the
  // column-width table is not touched.
  CListViewEx(std::vector<ListColumn> columns, std::span<const int32_t> widths,
              QWidget* parent = nullptr);
  ~CListViewEx() override;

  // Full-row selection is always on for this control.
  bool IsFullRowSelection() const { return true; }

  ResultListModel& Rows() { return *m_model; }
  const ResultListModel& Rows() const { return *m_model; }
  int RowCount() const;

  int ColumnCount() const;
  // Column widths, column 1 first. Apply sets each column's width, negative
  // widths as 0 and widths above kMaxColumnWidth as kMaxColumnWidth; widths
  // beyond the list's columns are ignored, columns beyond the widths keep
  // theirs.
  void ApplyColumnWidths(std::span<const int32_t> widths);
  void ApplyColumnWidths(const ColumnWidths& widths) {
    ApplyColumnWidths(std::span<const int32_t>(widths));
  }
  // The first eight columns' widths (the result list's).
  ColumnWidths CurrentColumnWidths() const;
  // Every column's width.
  std::vector<int32_t> ColumnWidthList() const;
  // Copies the current widths into the column-width table.
  void CaptureColumnWidths() const;

  // The number of selected rows, and the selected rows in ascending order.
  int SelectedCount() const;
  std::vector<int> SelectedRows() const;
  // Selects every row / deselects every row; the current row stays.
  void SelectAllRows();
  void ClearSelectedRows();
  // The current (focused) row, or -1 when there is none.
  int CurrentRow() const;
  // The row at `viewportPos` (viewport coordinates), or -1 below the last row.
  int RowAtPoint(const QPoint& viewportPos) const;
  // Scrolls so that the last row is in view; nothing when the list is empty.
  void ScrollToLastRow();

 signals:
  // A row was double-clicked with the left button, or Enter was pressed on
  // the current row: its file should be opened.
  void rowActivated(int row);
  // A left-button press or a key press has been handled (the selection may
  // have changed through it).
  void selectionInputHandled();
  // The selection changed; `count` is the new number of selected rows.
  void selectedCountChanged(int count);

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(
      const QModelIndex& index, const QEvent* event = nullptr) const override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  // Selected rows as runs of first and last row, ascending, not overlapping.
  std::vector<std::pair<int, int>> SelectedRuns() const;
  // The x just right of the last column, in viewport coordinates.
  int ColumnsRight() const;
  // `row` across the whole width of the viewport.
  QRect FullRowRect(int row) const;
  // Draws, over the painted cells of rows `first` to `last`, the texts that
  // run beyond their cells (list_cell_delegate.h).
  void PaintOverflowingTexts(QPainter& painter, int first, int last);
  void SetUp();
  void RepaintFocusRow();
  void RepaintClientEdgeStrip();

  ResultListModel* m_model;
  ListCellDelegate* m_delegate;
};

}  // namespace quorvix
