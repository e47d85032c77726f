/*
 * Checks how a list cell's text is laid out and painted. The layout tests call LayoutListCell with
 * widths measured in the application's font, so they depend on margins and not on a particular
 * font. The painting tests draw one cell with the delegate into an image and find the text by
 * comparing pixels with the expected background. Both halves follow the same rule: a text that
 * fits keeps its column's alignment, and one that does not is cut, ends in dots and starts at the
 * left.
 */
#include "gui/widgets/list_cell_delegate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <string>

#include "core/list/shorten_text.h"
#include "gui/widgets/qt_rect.h"
#include "gui/widgets/qt_text_measurer.h"

namespace quorvix {
namespace {

bool EndsWithEllipsis(const std::string& text) { return text.ends_with(kEllipsis); }

class ListCellLayoutTest : public ::testing::Test {
 protected:
  int Width(std::string_view text) const { return measurer.Width(text); }
  // The origin is away from zero, so a rectangle computed without the cell's own position would
  // show.
  QRect Cell(int width) const { return QRect(100, 20, width, 18); }

  QtTextMeasurer measurer{QFontMetrics(QApplication::font())};
};

TEST_F(ListCellLayoutTest, ATextThatFitsKeepsItsColumnsAlignment) {
  const std::string text = "123456";
  // Column 0 has a margin of 2 on each side and later columns 6, so the text plus 4 or plus 12 is
  // an exact fit, which must not be cut.
  const CellDrawing first =
      LayoutListCell(Cell(Width(text) + 4), 0, text, CellAlign::kLeft, measurer);
  EXPECT_EQ(first.text, text);
  EXPECT_EQ(first.align, CellAlign::kLeft);

  const CellDrawing other =
      LayoutListCell(Cell(Width(text) + 12), 3, text, CellAlign::kRight, measurer);
  EXPECT_EQ(other.text, text);
  EXPECT_EQ(other.align, CellAlign::kRight);
}

TEST_F(ListCellLayoutTest, ACutTextEndsInDotsAndIsLeftAlignedEvenInARightAlignedColumn) {
  const std::string text = "1234567890123";
  // Wide enough for column 1's margin of 4, too narrow for the others' 12.
  const int width = Width(text) + 4;
  // Column index 1 needs 12 beyond the text and gets only 4, so the text is cut; the narrow margin
  // of index 0 must not be applied here.
  const CellDrawing cell = LayoutListCell(Cell(width), 1, text, CellAlign::kRight, measurer);
  ASSERT_TRUE(EndsWithEllipsis(cell.text)) << cell.text;
  EXPECT_EQ(cell.align, CellAlign::kLeft);
  const std::string kept = cell.text.substr(0, cell.text.size() - kEllipsis.size());
  EXPECT_FALSE(kept.empty());
  EXPECT_TRUE(text.starts_with(kept));
  EXPECT_LE(Width(cell.text) + 12, width);
}

TEST_F(ListCellLayoutTest, TextRectanglesAreInsetByColumn) {
  // From x 100 and width 80, index 0 leaves a text area at 102 of width 76, and index 5 one at 106
  // of width 68.
  const QRect cell = Cell(80);
  EXPECT_EQ(ToQRect(LayoutListCell(cell, 0, "a", CellAlign::kLeft, measurer).textRect),
            cell.adjusted(2, 0, -2, 0));
  EXPECT_EQ(ToQRect(LayoutListCell(cell, 5, "a", CellAlign::kRight, measurer).textRect),
            cell.adjusted(6, 0, -6, 0));
}

TEST_F(ListCellLayoutTest, JapaneseIsCutBetweenCharacters) {
  const std::string text = "ソースコード/日本語のファイル名.cpp";
  const CellDrawing cell =
      LayoutListCell(Cell(Width(text) / 2), 0, text, CellAlign::kLeft, measurer);
  ASSERT_TRUE(EndsWithEllipsis(cell.text));
  const QByteArray bytes(cell.text.data(), static_cast<qsizetype>(cell.text.size()));
  // A character split in the middle would decode to a replacement character and come back as
  // different bytes.
  EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);  // still well-formed UTF-8
  EXPECT_TRUE(text.starts_with(cell.text.substr(0, cell.text.size() - 3)));
}

TEST_F(ListCellLayoutTest, AColumnTooNarrowForAnythingKeepsTheFirstCharacter) {
  // A width of 3 is less than the margins alone, so no room is left; one character and the dots
  // are kept all the same. An empty text stays empty and gets no dots.
  const CellDrawing cell =
      LayoutListCell(Cell(3), 2, "2007.04.21 15:07:17", CellAlign::kRight, measurer);
  EXPECT_EQ(cell.text, "2...");
  EXPECT_TRUE(LayoutListCell(Cell(3), 2, "", CellAlign::kRight, measurer).text.empty());
}

// Paints one right-aligned cell with the delegate and returns the leftmost
// and rightmost columns holding text pixels (-1, -1 when there are none).
std::pair<int, int> InkSpan(const QString& text, int cellWidth, bool selected) {
  // Column 1 is always left-aligned: put the cell in a later column.
  QStandardItemModel wide(1, 2);
  wide.setData(wide.index(0, 1), text);
  wide.setData(wide.index(0, 1), QVariant::fromValue(Qt::Alignment(Qt::AlignRight)),
               Qt::TextAlignmentRole);

  ListCellDelegate delegate;
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, cellWidth, 20);
  option.font = QApplication::font();
  option.palette = QApplication::palette();
  option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);

  // The image is 200 pixels wider than the cell, so text drawn past the cell's edge is found and
  // not lost.
  QImage image(cellWidth + 200, 20, QImage::Format_RGB32);
  // Whatever differs from this colour counts as text. A selected cell filled in another colour
  // would thus report ink from its left edge.
  const QColor background = selected ? option.palette.color(QPalette::Active, QPalette::Highlight)
                                     : option.palette.color(QPalette::Active, QPalette::Base);
  image.fill(background);
  {
    // The scope ends the painter before the image is read.
    QPainter painter(&image);
    delegate.paint(&painter, option, wide.index(0, 1));
  }
  int left = -1;
  int right = -1;
  for (int x = 0; x < image.width(); ++x) {
    // One differing pixel is enough for a column: the first such column fixes left, and each later
    // one moves right along.
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixelColor(x, y) != background) {
        if (left < 0) left = x;
        right = x;
        break;
      }
    }
  }
  return {left, right};
}

TEST(ListCellDelegateTest, PaintsAFittingTextRightAndACutTextFromTheLeft) {
  const auto [fitLeft, fitRight] = InkSpan(QStringLiteral("12"), 120, false);
  ASSERT_GE(fitLeft, 0);
  EXPECT_GT(fitLeft, 60);        // right-aligned: in the right half
  EXPECT_LE(fitRight, 120 - 6);  // and inside the inset

  const auto [cutLeft, cutRight] =
      InkSpan(QStringLiteral("123456789012345678901234567890"), 120, false);
  ASSERT_GE(cutLeft, 0);
  EXPECT_GE(cutLeft, 6);
  EXPECT_LT(cutLeft, 6 + 8);  // starts at the inset: left-aligned
  EXPECT_LE(cutRight, 120);   // cut to the cell, not drawn on beyond it
}

TEST(ListCellDelegateTest, ASelectedCellIsFilledWithTheHighlightWithoutFocus) {
  // No widget has the focus here; the selection still shows.
  // Filled with the highlight: only the text differs from it.
  EXPECT_GT(InkSpan(QStringLiteral("12"), 120, true).first, 60);
  ListCellDelegate delegate;
  QStyleOptionViewItem option;
  // Neither focus nor an active window is set, so the highlight depends on the show-always setting
  // alone, which is on by default.
  option.state = QStyle::State_Selected;
  EXPECT_TRUE(delegate.IsHighlighted(option));
  delegate.SetShowSelectionAlways(false);
  EXPECT_FALSE(delegate.IsHighlighted(option));
}

}  // namespace
}  // namespace quorvix
