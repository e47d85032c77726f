/*
 * Checks the order, rectangles, fonts and texts of what PlanPage puts on one page of the worked
 * example. ExampleLayout runs the real ComputePrintLayout, so the expected rectangles depend on
 * the layout code as well as on the planner. FakeSource then supplies texts that spell out their
 * own row and column, which lets a test tell from an item's text which cell was asked for. The
 * tests index into the flat item list, so they rely on its order: header rule and title, column
 * titles, cells row by row, footer rule and page text.
 */
#include "core/print/page_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/print/example_measurements.h"

namespace quorvix {
namespace {

// Titles "T<column>", cells "<row>/<column>".
class FakeSource : public PrintSource {
 public:
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on
  // "T" + std::to_string(...) at -O3.
  std::string ColumnTitle(int column) const override {
    std::string text = "T";
    text += std::to_string(column);
    return text;
  }
  std::string CellText(int row, int column) const override {
    std::string text = std::to_string(row);
    text += '/';
    text += std::to_string(column);
    return text;
  }
};

// `order` lists column indexes by display position, so {7, 0, ...} puts column 7 leftmost. It must
// name each of the example's eight columns once, or the layout falls back to index order.
PrintLayout ExampleLayout(std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7}) {
  PrintMeasurements m = testing::ExampleMeasurements();
  m.columnOrder = std::move(order);
  return ComputePrintLayout(m);
}

void ExpectText(const PrintItem& item, PrintFontRole font, const Rect& rect,
                const std::string& text, PrintAlign align) {
  EXPECT_EQ(item.kind, PrintItem::Kind::kText);
  EXPECT_EQ(item.font, font) << text;
  EXPECT_EQ(item.rect, rect) << text;
  EXPECT_EQ(item.text, text);
  EXPECT_EQ(item.align, align) << text;
}

// Pages 1 to 5 take 35 rows each, 175 in all, which leaves 25 for page 6.
TEST(PlanPageTest, LastPageOfTheWorkedExample) {
  const std::vector<PrintItem> items = PlanPage(ExampleLayout(), 6, "Quorvix", FakeSource());
  // Header 2, seven column titles (the eighth starts beyond the margin),
  // rows 175..199 with seven cells each, footer 2.
  ASSERT_EQ(items.size(), 2u + 7u + 25u * 7u + 2u);

  EXPECT_EQ(items[0].kind, PrintItem::Kind::kFill);
  EXPECT_EQ(items[0].rect, (Rect{200, 180, 700, 185}));
  ExpectText(items[1], PrintFontRole::kTitle, {200, 150, 700, 170}, "Quorvix",
             PrintAlign::kTopLeft);
  ExpectText(items[2], PrintFontRole::kHeading, {202, 190, 375, 207}, "T0",
             PrintAlign::kCenterLeft);
  // Column 6 would span 635 to 710 at half its screen width; the indent moves its left edge to 637
  // and the body's edge cuts it at 700.
  ExpectText(items[8], PrintFontRole::kHeading, {637, 190, 700, 207}, "T6",
             PrintAlign::kCenterLeft);
  ExpectText(items[9], PrintFontRole::kRow, {202, 207, 375, 224}, "175/0", PrintAlign::kCenterLeft);
  // 9 items precede the cells, then 24 full rows of 7 and 6 cells more: row 175 + 24 = 199, column
  // 6.
  ExpectText(items[9 + 24 * 7 + 6], PrintFontRole::kRow, {637, 615, 700, 632}, "199/6",
             PrintAlign::kCenterLeft);
  EXPECT_EQ(items[items.size() - 2].kind, PrintItem::Kind::kFill);
  EXPECT_EQ(items[items.size() - 2].rect, (Rect{200, 816, 700, 821}));
  ExpectText(items.back(), PrintFontRole::kFooter, {200, 823, 700, 840}, "Page 6 of 6",
             PrintAlign::kTopRight);
}

TEST(PlanPageTest, CellsFollowTheDisplayOrder) {
  const std::vector<PrintItem> items =
      PlanPage(ExampleLayout({7, 0, 1, 2, 3, 4, 5, 6}), 1, "Quorvix", FakeSource());
  // Column 7 is shown first; column 6, now last, starts beyond the margin.
  EXPECT_EQ(items[2].text, "T7");
  // Column 7 is 150 wide on screen, so 75 on paper: 200 to 275, less the indent of 2.
  EXPECT_EQ(items[2].rect, (Rect{202, 190, 275, 207}));
  EXPECT_EQ(items[8].text, "T5");
  EXPECT_EQ(items[9].text, "0/7");
  ExpectText(items[items.size() - 1], PrintFontRole::kFooter, {200, 823, 700, 840}, "Page 1 of 6",
             PrintAlign::kTopRight);
  EXPECT_EQ(items.size(), 2u + 7u + 35u * 7u + 2u);
}

TEST(PlanPageTest, PagesBeforeTheListAreNumberedAndCounted) {
  const PrintLayout layout = ExampleLayout();
  const std::vector<PrintItem> plain = PlanPage(layout, 2, "Quorvix", FakeSource());
  // The last argument counts pages printed before the list: it raises both number and total, 2 of
  // 6 to 3 of 7, but leaves the choice of rows alone.
  const std::vector<PrintItem> after = PlanPage(layout, 2, "Quorvix", FakeSource(), 1);
  ASSERT_EQ(after.size(), plain.size());
  ExpectText(after.back(), PrintFontRole::kFooter, {200, 823, 700, 840}, "Page 3 of 7",
             PrintAlign::kTopRight);
  // Stops before the last item, the page text, which is the one text that has to differ.
  for (size_t i = 0; i + 1 < after.size(); ++i) EXPECT_EQ(after[i].text, plain[i].text) << i;

  // The page before the list: the same footer, numbered 1.
  const std::vector<PrintItem> footer = PlanFooter(layout, 1, 7);
  ASSERT_EQ(footer.size(), 2u);
  EXPECT_EQ(footer[0].kind, PrintItem::Kind::kFill);
  EXPECT_EQ(footer[0].rect, plain[plain.size() - 2].rect);
  ExpectText(footer[1], PrintFontRole::kFooter, {200, 823, 700, 840}, "Page 1 of 7",
             PrintAlign::kTopRight);
}

}  // namespace
}  // namespace quorvix
