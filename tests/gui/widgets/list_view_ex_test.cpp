#include "gui/widgets/list_view_ex.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "gui/widgets/result_list_model.h"

namespace quorvix {
namespace {

RowTexts MakeRow(int n) {
  const std::string s = std::to_string(n);
  return {"/src/file" + s + ".c", s, "2007.04.21 15:07:17", "5", "3", "1", "33.3 ", "20.0 "};
}

class CListViewExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetColumnWidthTable();
    view = std::make_unique<CListViewEx>();
    view->resize(1400, 300);
    for (int i = 0; i < 5; ++i) view->Rows().AppendRow(MakeRow(i));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
  void TearDown() override { ResetColumnWidthTable(); }

  // The middle of `row` in `column`, in viewport coordinates.
  QPoint CellCentre(int row, int column = 0) const {
    return QPoint(view->columnViewportPosition(column) + view->columnWidth(column) / 2,
                  view->rowViewportPosition(row) + view->rowHeight(row) / 2);
  }
  void Click(int row, Qt::KeyboardModifiers modifiers = {}, int column = 0) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, CellCentre(row, column));
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (int row = 0; row < view->RowCount(); ++row) paths.emplace_back(view->Rows().Text(row, 0));
    return paths;
  }

  std::unique_ptr<CListViewEx> view;
};

TEST_F(CListViewExTest, IsAReportListWithoutRowNumbers) {
  EXPECT_TRUE(view->verticalHeader()->isHidden());
  EXPECT_FALSE(view->horizontalHeader()->isHidden());
  EXPECT_TRUE(view->IsFullRowSelection());
  EXPECT_EQ(view->model()->columnCount(), 8);
  EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ファイル名"));
}

TEST_F(CListViewExTest, AHeaderClickNeverSorts) {
  const std::vector<std::string> before = Paths();
  QHeaderView* header = view->horizontalHeader();
  for (int column : {0, 1, 3}) {
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
  }
  view->sortByColumn(0, Qt::DescendingOrder);
  EXPECT_EQ(Paths(), before);
  EXPECT_EQ(view->SelectedCount(), 0);
  EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST_F(CListViewExTest, MouseSelectsWholeRowsWithCtrlAndShift) {
  QSignalSpy inputs(view.get(), &CListViewEx::selectionInputHandled);
  QSignalSpy counts(view.get(), &CListViewEx::selectedCountChanged);

  Click(1, {}, 4);  // a click in any column selects the whole row
  EXPECT_EQ(view->SelectedRows(), std::vector<int>({1}));
  EXPECT_TRUE(view->selectionModel()->isRowSelected(1, QModelIndex()));
  EXPECT_EQ(view->CurrentRow(), 1);

  Click(3, Qt::ControlModifier);
  EXPECT_EQ(view->SelectedRows(), std::vector<int>({1, 3}));
  Click(1, Qt::ControlModifier);  // Ctrl+click takes a row back out
  EXPECT_EQ(view->SelectedRows(), std::vector<int>({3}));
  Click(4, Qt::ShiftModifier);  // from the anchor (the last click) to the clicked row, only
  EXPECT_EQ(view->SelectedRows(), std::vector<int>({1, 2, 3, 4}));
  EXPECT_EQ(view->SelectedCount(), 4);
  Click(0, Qt::ShiftModifier);  // the anchor stays
  EXPECT_EQ(view->SelectedRows(), std::vector<int>({0, 1}));

  EXPECT_EQ(inputs.count(), 5);
  ASSERT_FALSE(counts.isEmpty());
  EXPECT_EQ(counts.last()[0].toInt(), 2);

  // The right button is not a selection input the list reports.
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, CellCentre(4));
  EXPECT_EQ(inputs.count(), 5);
}

TEST_F(CListViewExTest, KeyboardExtendsAndSelectsAll) {
  view->setFocus();
  Click(0);
  QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(view->SelectedRows(), std::vector<int>({0, 1, 2}));
  EXPECT_EQ(view->CurrentRow(), 2);
  QTest::keyClick(view.get(), Qt::Key_Down);
  EXPECT_EQ(view->SelectedRows(), std::vector<int>({3}));
  QTest::keyClick(view.get(), Qt::Key_Up, Qt::ControlModifier);  // moves without selecting
  QTest::keyClick(view.get(), Qt::Key_Up, Qt::ControlModifier);
  QTest::keyClick(view.get(), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(view->SelectedRows(), std::vector<int>({1, 3}));
  QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);  // a Shift range replaces it
  EXPECT_EQ(view->SelectedRows(), std::vector<int>({1, 2}));
  QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(view->SelectedCount(), 5);
}

TEST_F(CListViewExTest, SelectAllAndClearKeepTheCurrentRow) {
  Click(2);
  view->SelectAllRows();
  EXPECT_EQ(view->SelectedCount(), 5);
  EXPECT_EQ(view->CurrentRow(), 2);
  view->ClearSelectedRows();
  EXPECT_EQ(view->SelectedCount(), 0);
  EXPECT_EQ(view->CurrentRow(), 2);
}

TEST_F(CListViewExTest, DoubleClickOrEnterOnARowActivatesIt) {
  QSignalSpy activated(view.get(), &CListViewEx::rowActivated);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, CellCentre(2, 6));
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated[0][0].toInt(), 2);

  // Below the last row there is no row to open.
  const int below = view->rowViewportPosition(4) + view->rowHeight(4) + 10;
  ASSERT_LT(below, view->viewport()->height());
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, below));
  QTest::mouseDClick(view->viewport(), Qt::RightButton, {}, CellCentre(3));
  EXPECT_EQ(activated.count(), 1);

  view->setFocus();
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_EQ(activated.count(), 2);
  EXPECT_EQ(activated[1][0].toInt(), view->CurrentRow());
}

TEST_F(CListViewExTest, ColumnsTakeTheWidthTableAndGiveTheirWidthsBack) {
  EXPECT_EQ(view->CurrentColumnWidths(), DefaultColumnWidths());

  ColumnWidthTable() = {300, 80, 0, 99, 120, 100, 150, 151};
  CListViewEx fromTable;
  EXPECT_EQ(fromTable.CurrentColumnWidths(), ColumnWidthTable());

  view->horizontalHeader()->resizeSection(1, 42);  // as a drag on the header edge does
  view->CaptureColumnWidths();
  ColumnWidths expected = DefaultColumnWidths();
  expected[1] = 42;
  EXPECT_EQ(ColumnWidthTable(), expected);

  // Damaged settings: widths outside what a column can take are brought in.
  view->ApplyColumnWidths({-5, 1, 2, 3, 4, 5, 6, INT32_MAX});
  const ColumnWidths clamped = {0, 1, 2, 3, 4, 5, 6, CListViewEx::kMaxColumnWidth};
  EXPECT_EQ(view->CurrentColumnWidths(), clamped);
}

TEST_F(CListViewExTest, CtrlCIsLeftToTheWindowsCommandAndCopiesNothing) {
  QWidget window;
  CListViewEx list(&window);
  list.Rows().AppendRow(MakeRow(0));
  QAction totals(&window);
  totals.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  window.addAction(&totals);
  QSignalSpy triggered(&totals, &QAction::triggered);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  list.setFocus();
  list.SelectAllRows();

  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(triggered.count(), 1);

  // Without the command the list does not copy a cell on its own.
  window.removeAction(&totals);
  QApplication::clipboard()->setText(QStringLiteral("unchanged"));
  if (QApplication::clipboard()->text() != QStringLiteral("unchanged")) {
    GTEST_SKIP() << "no clipboard on this platform";
  }
  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("unchanged"));
}

// The colour of the pixel at `point` of the rendered viewport.
QColor PixelAt(CListViewEx& view, QPoint point) {
  QImage image(view.viewport()->size(), QImage::Format_RGB32);
  view.viewport()->render(&image);
  return image.pixelColor(point);
}

TEST_F(CListViewExTest, TheHighlightRunsToTheWindowEdgeWithoutFocus) {
  view->ApplyColumnWidths({100, 50, 50, 50, 50, 50, 50, 50});  // columns end at 450
  view->resize(700, 300);
  view->selectionModel()->select(view->model()->index(1, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view->clearFocus();
  ASSERT_FALSE(view->hasFocus());
  QApplication::processEvents();

  const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
  const int edge = view->viewport()->width() - 3;
  ASSERT_GT(edge, 460);
  EXPECT_EQ(PixelAt(*view, QPoint(edge, CellCentre(1).y())), highlight);
  EXPECT_EQ(PixelAt(*view, QPoint(460, CellCentre(1).y())), highlight);
  EXPECT_NE(PixelAt(*view, QPoint(edge, CellCentre(2).y())), highlight);
  EXPECT_EQ(PixelAt(*view, QPoint(view->columnViewportPosition(5) + 2, CellCentre(1).y())),
            highlight);  // every column, not only the first
}

TEST_F(CListViewExTest, HundredThousandRowsInOneBatch) {
  constexpr int kRows = 100000;
  std::vector<RowTexts> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) rows.push_back(MakeRow(i));
  view->Rows().Clear();
  view->Rows().AppendRows(rows);
  ASSERT_EQ(view->RowCount(), kRows);

  view->ScrollToLastRow();
  QApplication::processEvents();
  EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
  EXPECT_TRUE(
      view->viewport()->rect().contains(view->visualRect(view->model()->index(kRows - 1, 0))));

  view->SelectAllRows();
  EXPECT_EQ(view->SelectedCount(), kRows);
  const int spared = view->rowAt(5);
  ASSERT_GT(spared, 0);
  Click(spared, Qt::ControlModifier);  // take one out
  EXPECT_EQ(view->SelectedCount(), kRows - 1);
  EXPECT_EQ(view->SelectedRows().size(), size_t{kRows - 1});

  EXPECT_EQ(view->Rows().RemoveRowsAt(view->SelectedRows()), kRows - 1);
  ASSERT_EQ(view->RowCount(), 1);
  EXPECT_EQ(view->Rows().Texts(0), MakeRow(spared));
  EXPECT_EQ(view->SelectedCount(), 0);
}

}  // namespace
}  // namespace quorvix

namespace quorvix {
namespace {

// A column too narrow for even one character and "..." still shows the
// beginning of its text and "...", running beyond the cell over the next
// one, instead of being covered by the next cell's background.
TEST_F(CListViewExTest, ATooNarrowColumnDrawsItsTextBeyondTheCell) {
  view->setColumnWidth(1, 2);    // the size column: "0".."4" cannot fit in 2 pixels
  view->setColumnWidth(2, 400);  // the time stamp fits, right-aligned, far from the left
  view->viewport()->repaint();
  QImage image(view->viewport()->size(), QImage::Format_RGB32);
  view->viewport()->render(&image);
  const QRgb base = view->palette().color(QPalette::Active, QPalette::Base).rgb();
  const int row = 0;
  const int top = view->rowViewportPosition(row);
  const int cellRight = view->columnViewportPosition(1) + view->columnWidth(1);
  // Ink right of the narrow cell, inside the next column's first pixels
  // (where the next column's own right-aligned time stamp does not reach).
  bool ink = false;
  for (int y = top; y < top + view->rowHeight(row) && !ink; ++y) {
    for (int x = cellRight; x < cellRight + 20; ++x) {
      if (image.pixel(x, y) != base) {
        ink = true;
        break;
      }
    }
  }
  EXPECT_TRUE(ink);
}

}  // namespace
}  // namespace quorvix
