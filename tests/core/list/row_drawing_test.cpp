/*
 * Checks the geometry and the decisions behind drawing a list row, without a window or a font.
 * Plain structs describe the row and the list, and the functions under test return rectangles,
 * texts and flags that are compared with worked numbers. A measurer with a fixed width for each
 * byte makes those numbers exact, and the layout tests share one fixture that each of them adjusts
 * before asking for the layout.
 */
#include "core/list/row_drawing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvix {
namespace {

// Every byte 10 pixels wide; "..." is 30.
class TenPixelMeasurer : public TextMeasurer {
 public:
  int Width(std::string_view text) const override { return static_cast<int>(text.size()) * 10; }
};

// A selected row is highlighted if the list has the focus or always shows its selection; either is
// enough. The first case shows that both together do nothing for a row that is not selected.
TEST(IsRowHighlightedTest, SelectedRowsWithFocusOrAlwaysShownAndDropTargets) {
  const struct {
    bool selected, dropTarget, listHasFocus, showAlways, highlighted;
  } cases[] = {
      {false, false, true, true, false},
      {true, false, true, false, true},
      {true, false, false, true, true},  // the result view: highlighted without the focus
      {true, false, false, false, false},
      {false, true, false, false, true},  // a drop target always
  };
  for (const auto& c : cases) {
    RowDrawState row;
    row.selected = c.selected;
    row.dropHighlighted = c.dropTarget;
    ListDrawState list;
    list.hasFocus = c.listHasFocus;
    list.showSelectionAlways = c.showAlways;
    EXPECT_EQ(IsRowHighlighted(row, list), c.highlighted)
        << c.selected << c.dropTarget << c.listHasFocus << c.showAlways;
  }
}

// The right edge is the larger of the row's end and the client width: 600 against 400 gives 600,
// while 300 leaves 400. With the flag off it stays at 400. The left edge comes from the label, not
// from the bounds.
TEST(RowFillRectTest, RunsOnToTheWindowEdgeOnlyWhenTheColumnsEndBeforeIt) {
  const Rect bounds{0, 20, 400, 37};
  const Rect label{2, 20, 150, 37};
  EXPECT_EQ(RowFillRect(bounds, label, true, 600), (Rect{2, 20, 600, 37}));
  EXPECT_EQ(RowFillRect(bounds, label, true, 300), (Rect{2, 20, 400, 37}));
  EXPECT_EQ(RowFillRect(bounds, label, false, 600), (Rect{2, 20, 400, 37}));
}

class LayoutRowTest : public testing::Test {
 protected:
  // The first cell ends at 150 and the others follow from there by their widths: 150 to 250, 250
  // to 330, 330 to 390 and 390 to 450. The row itself ends at 400, so the last cell runs past it
  // on purpose.
  LayoutRowTest() {
    input_.bounds = {0, 20, 400, 37};
    input_.firstLabel = {2, 20, 150, 37};
    input_.firstText = "main.cpp";
    input_.subItems = {
        {100, CellAlign::kRight, "1234"},      // 40 + 12 <= 100: fits
        {80, CellAlign::kRight, "123456789"},  // 90 + 12 > 80: cut
        {60, CellAlign::kLeft, ""},
        {60, CellAlign::kCenter, "ab"},
    };
    list_.clientWidth = 600;
  }

  // Reads the members at the time of the call, so a test changes them first and calls again after
  // each further change.
  RowDrawing Layout() const { return LayoutRow(input_, row_, list_, measurer_); }

  RowDrawInput input_;
  RowDrawState row_;
  ListDrawState list_;
  TenPixelMeasurer measurer_;
};

// The first cell's text is inset by 2 on each side, the others by 6, so the cell from 150 to 250
// gives 156 to 244. A text that was cut is set to the left whatever its column asks for. In the
// third cell one more byte would need 40 + 12 + 30 = 82, over its width of 80.
TEST_F(LayoutRowTest, CellsFollowTheirColumnsAndCutTextsGoLeft) {
  const RowDrawing drawing = Layout();
  ASSERT_EQ(drawing.cells.size(), 5u);
  const struct {
    Rect rect;
    const char* text;
    CellAlign align;
  } expected[] = {
      {{4, 20, 148, 37}, "main.cpp", CellAlign::kLeft},
      {{156, 20, 244, 37}, "1234", CellAlign::kRight},
      {{256, 20, 324, 37}, "123...", CellAlign::kLeft},  // 30 + 12 + 30 <= 80
      {{336, 20, 384, 37}, "", CellAlign::kLeft},        // empty: draws nothing
      {{396, 20, 444, 37}, "ab", CellAlign::kCenter},    // beyond the row: not clipped
  };
  for (size_t i = 0; i < drawing.cells.size(); ++i) {
    EXPECT_EQ(drawing.cells[i].textRect, expected[i].rect) << i;
    EXPECT_EQ(drawing.cells[i].text, expected[i].text) << i;
    EXPECT_EQ(drawing.cells[i].align, expected[i].align) << i;
  }
}

TEST_F(LayoutRowTest, FirstColumnUsesMarginFourAndLosesTheStateImageWidth) {
  input_.firstText = "abcdefghijklmnop";  // 160 + 4 > 148
  // The 16 pixels come off the end of the first cell, 150 - 16 = 134, and every later cell moves
  // left with it: the second text now starts at 140, not 156. A tenth letter would need 100 + 4 +
  // 30 = 134 and no longer fit.
  list_.stateImageWidth = 16;             // the first cell ends at 134
  const RowDrawing drawing = Layout();
  EXPECT_EQ(drawing.cells[0].textRect, (Rect{4, 20, 132, 37}));
  EXPECT_EQ(drawing.cells[0].text, "abcdefghi...");  // 90 + 4 + 30 <= 132
  EXPECT_EQ(drawing.cells[0].align, CellAlign::kLeft);
  EXPECT_EQ(drawing.cells[1].textRect, (Rect{140, 20, 228, 37}));
}

TEST_F(LayoutRowTest, HighlightAndFocusRectangle) {
  row_.selected = true;
  row_.focused = true;
  list_.showSelectionAlways = true;
  RowDrawing drawing = Layout();
  EXPECT_TRUE(drawing.highlighted);
  EXPECT_EQ(drawing.fillRect, (Rect{2, 20, 600, 37}));
  EXPECT_FALSE(drawing.focusRect);  // the list does not have the focus

  list_.hasFocus = true;
  drawing = Layout();
  EXPECT_TRUE(drawing.focusRect);
}

// The result reaches from the clip's left edge, or the row's last pixel column if that is further
// left, to the client width; top and bottom stay the clip's. With the row ending at 400, a clip
// from 500 starts at 399 and one from 100 stays at 100. No rectangle comes back when either flag
// is off, the third argument is 0 or the row already reaches the edge.
TEST(ClientEdgeRepaintRectTest, WidensTheClipToTheWindowEdge) {
  const Rect row0{0, 20, 400, 37};
  EXPECT_EQ(ClientEdgeRepaintRect(true, true, 1, row0, {500, 0, 550, 100}, 600),
            (Rect{399, 0, 600, 100}));
  EXPECT_EQ(ClientEdgeRepaintRect(true, true, 1, row0, {100, 0, 550, 100}, 600),
            (Rect{100, 0, 600, 100}));
  EXPECT_EQ(ClientEdgeRepaintRect(true, true, 0, row0, {500, 0, 550, 100}, 600), std::nullopt);
  EXPECT_EQ(ClientEdgeRepaintRect(true, true, 1, row0, {500, 0, 550, 100}, 400), std::nullopt);
  EXPECT_EQ(ClientEdgeRepaintRect(false, true, 1, row0, {500, 0, 550, 100}, 600), std::nullopt);
  EXPECT_EQ(ClientEdgeRepaintRect(true, false, 1, row0, {500, 0, 550, 100}, 600), std::nullopt);
}

// The selected rows count only while their look depends on the focus; the last argument turns that
// off and leaves the focused row alone.
TEST(RowsToRepaintOnFocusChangeTest, FocusedRowAndSelectionThatDependsOnFocus) {
  // Out of order and including the focused row 3, to show that the result is sorted and names row
  // 3 once.
  const std::vector<int> selected = {5, 1, 3};
  EXPECT_EQ(RowsToRepaintOnFocusChange(false, true, 3, selected, false),
            (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(RowsToRepaintOnFocusChange(false, true, 3, selected, true), (std::vector<int>{3}));
  // A focused row of -1 means there is none, and it must not appear in the result.
  EXPECT_EQ(RowsToRepaintOnFocusChange(false, true, -1, {2}, false), (std::vector<int>{2}));
  EXPECT_TRUE(RowsToRepaintOnFocusChange(true, true, 3, selected, false).empty());  // the header
  EXPECT_TRUE(RowsToRepaintOnFocusChange(false, false, 3, selected, false).empty());
}

}  // namespace
}  // namespace quorvix
