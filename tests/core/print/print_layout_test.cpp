/*
 * Checks ComputePrintLayout and the helpers that read its result, with figures worked out by hand
 * from ExampleMeasurements. The layout fixes the page areas, the column spans and the rows per
 * page once; helpers such as RowCell and RowsOfPage then derive single rectangles and row ranges
 * from it. Later tests change one or a few measurements and compute the layout again, since a
 * layout doesn't follow later changes to its measurements. Pages count from 1, rows and display
 * positions from 0.
 */
#include "core/print/print_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/print/example_measurements.h"

namespace quorvix {
namespace {

using testing::ExampleMeasurements;

// The header's 40 pixels are the title's 20, a gap of 10, the rule's 5 and 5 below it. The
// footer's 34 are a gap of 10, the rule's 5, a gap of 2 and the text's 17. The body is what
// remains between them, 190 to 806.
TEST(PrintLayoutTest, WorkedExampleRectangles) {
  const PrintLayout layout = ComputePrintLayout(ExampleMeasurements());
  EXPECT_EQ(layout.page, (Rect{0, 0, 900, 990}));
  EXPECT_EQ(layout.printable, (Rect{200, 150, 700, 840}));
  EXPECT_EQ(layout.header, (Rect{200, 150, 700, 190}));
  EXPECT_EQ(HeaderRuleRect(layout), (Rect{200, 180, 700, 185}));
  EXPECT_EQ(HeaderTitleRect(layout), (Rect{200, 150, 700, 170}));
  EXPECT_EQ(layout.footer, (Rect{200, 806, 700, 840}));
  EXPECT_EQ(FooterRuleRect(layout), (Rect{200, 816, 700, 821}));
  EXPECT_EQ(PageTextRect(layout), (Rect{200, 823, 700, 840}));
  EXPECT_EQ(layout.body, (Rect{200, 190, 700, 806}));
}

// The scale is the row font's average width over the screen's, 4 / 8. Each column starts where the
// one before ends, and the indent moves only the left edge of its text: column 1 runs from 375 to
// 375 + 45 = 420 and its cell starts at 377.
TEST(PrintLayoutTest, WorkedExampleColumns) {
  const PrintLayout layout = ComputePrintLayout(ExampleMeasurements());
  EXPECT_EQ(layout.scale, 0.5);
  EXPECT_EQ(layout.indent, 2);
  const std::vector<CellSpan> cells = {
      {202, 375}, {377, 420}, {422, 475}, {477, 525},
      {527, 585}, {587, 635}, {637, 700},  // cut at the body's right edge
      {712, 700},                          // starts at 710, beyond the body: prints nothing
  };
  EXPECT_EQ(layout.cells, cells);
  EXPECT_EQ(TitleRowCell(layout, 0), (Rect{202, 190, 375, 207}));
}

// (616 - 17) / 17 is 35 whole rows, and 200 rows at 35 a page need 6 pages. Row 34 is the last on
// page 1, at 207 + 34 * 17 = 785; row 35 starts again at 207 on page 2.
TEST(PrintLayoutTest, WorkedExamplePagesAndRows) {
  const PrintLayout layout = ComputePrintLayout(ExampleMeasurements());
  EXPECT_EQ(layout.rowsPerPage, 35);
  EXPECT_EQ(layout.pageCount, 6);
  const struct {
    int row, page, top, bottom;
  } rows[] = {
      {0, 1, 207, 224},
      {34, 1, 785, 802},
      {35, 2, 207, 224},
      {199, 6, 615, 632},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(PageOfRow(layout, r.row), r.page) << r.row;
    const Rect cell = RowCell(layout, r.row, 1);
    EXPECT_EQ(cell, (Rect{377, r.top, 420, r.bottom})) << r.row;
  }
  EXPECT_EQ(RowsOfPage(layout, 1), (RowRange{0, 35}));
  EXPECT_EQ(RowsOfPage(layout, 6), (RowRange{175, 200}));
  // Page numbers outside 1 to 6 give the empty range, not the nearest page.
  EXPECT_EQ(RowsOfPage(layout, 0), RowRange{});
  EXPECT_EQ(RowsOfPage(layout, 7), RowRange{});
}

// Rows per page = (body height - hR) / hR; the example body is 616 high.
TEST(PrintLayoutTest, PageCountRoundsUp) {
  PrintMeasurements m = ExampleMeasurements();
  m.rowLineHeight = 8;  // (616 - 8) / 8 = 76 rows per page
  const struct { int rows, pages; } cases[] = {{0, 0}, {1, 1}, {76, 1}, {77, 2}, {228, 3}};
  for (const auto& c : cases) {
    m.rowCount = c.rows;
    const PrintLayout layout = ComputePrintLayout(m);
    EXPECT_EQ(layout.rowsPerPage, 76);
    EXPECT_EQ(layout.pageCount, c.pages) << c.rows;
  }
  m.rowCount = 77;
  const PrintLayout layout = ComputePrintLayout(m);
  EXPECT_EQ(RowsOfPage(layout, 2), (RowRange{76, 77}));
  EXPECT_EQ(RowCell(layout, 76, 0).top, 190 + 8);  // directly under the titles
}

// One row per page is the lower limit, so the page count never divides by zero and a list of 200
// rows still gets 200 pages.
TEST(PrintLayoutTest, BodyTooSmallForARowPrintsOnePerPage) {
  const struct {
    int pageHeight, rowLineHeight;
  } cases[] = {
      {990, 400},  // body 616: room for the titles only
      {990, 616},  // exactly the titles
      {400, 17},   // body of negative height
      {990, 0},    // no row height: no division by zero
      {990, -5},
  };
  for (const auto& c : cases) {
    PrintMeasurements m = ExampleMeasurements();
    m.pageHeight = c.pageHeight;
    m.rowLineHeight = c.rowLineHeight;
    const PrintLayout layout = ComputePrintLayout(m);
    EXPECT_EQ(layout.rowsPerPage, 1) << c.pageHeight << " " << c.rowLineHeight;
    EXPECT_EQ(layout.pageCount, 200) << c.pageHeight << " " << c.rowLineHeight;
  }
}

// Spans are stored by display position, not by column index: the first belongs to column 2, 40 *
// 0.5 = 20 wide. Widening that column by 20 on paper shifts both spans after it by 20.
TEST(PrintLayoutTest, ColumnsFollowTheDisplayOrderAndScreenWidths) {
  PrintMeasurements m = ExampleMeasurements();
  m.columnWidths = {100, 60, 40};
  m.columnOrder = {2, 0, 1};
  PrintLayout layout = ComputePrintLayout(m);
  EXPECT_EQ(layout.columnOrder, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(layout.cells, (std::vector<CellSpan>{{202, 220}, {222, 270}, {272, 300}}));

  m.columnWidths[2] = 80;  // widened on screen: widened on paper by the same factor
  layout = ComputePrintLayout(m);
  EXPECT_EQ(layout.cells, (std::vector<CellSpan>{{202, 240}, {242, 290}, {292, 320}}));
}

// The cases are an empty order, a repeated column, an index past the end, a negative index and an
// order that is too short. A single bad entry discards the whole order.
TEST(PrintLayoutTest, OrderThatIsNotAPermutationFallsBackToIndexOrder) {
  const std::vector<std::vector<int>> orders = {{}, {0, 0, 1}, {0, 1, 3}, {-1, 0, 1}, {0, 1}};
  for (const auto& order : orders) {
    PrintMeasurements m = ExampleMeasurements();
    m.columnWidths = {100, 60, 40};
    m.columnOrder = order;
    EXPECT_EQ(ComputePrintLayout(m).columnOrder, (std::vector<int>{0, 1, 2}))
        << ::testing::PrintToString(order);
  }
}

TEST(PrintLayoutTest, OddMeasurementsGiveALayoutWithoutOverflow) {
  PrintMeasurements m = ExampleMeasurements();
  m.displayAverageWidth = 0;  // no scale: screen widths as they are
  PrintLayout layout = ComputePrintLayout(m);
  EXPECT_EQ(layout.scale, 1.0);
  // At scale 1 the width stays 350, so the cell ends at 550; the indent is now 5 instead of 2.
  EXPECT_EQ(layout.cells[0], (CellSpan{205, 550}));

  // The scale is now the largest int, and widths multiplied by it go far beyond an int. The empty
  // order also takes the fallback to index order.
  m.displayAverageWidth = 1;
  m.rowAverageWidth = 2147483647;
  m.columnWidths = {2147483647, -5, 2147483647};
  m.columnOrder = {};
  m.pageWidth = 2147483647;
  m.pageHeight = -2147483647 - 1;
  m.rowCount = 2147483647;
  layout = ComputePrintLayout(m);
  EXPECT_EQ(layout.rowsPerPage, 1);
  EXPECT_EQ(layout.pageCount, 2147483647);
  // The last row's index is one below the row count, so with one row per page its page number just
  // fits an int.
  EXPECT_EQ(PageOfRow(layout, 2147483646), 2147483647);
  ASSERT_EQ(layout.cells.size(), 3u);
  EXPECT_GE(layout.cells[1].left, layout.cells[1].right);  // nothing printed
}

TEST(PageTextTest, NamesPageAndCount) { EXPECT_EQ(PageText(3, 3), "Page 3 of 3"); }

}  // namespace
}  // namespace quorvix
