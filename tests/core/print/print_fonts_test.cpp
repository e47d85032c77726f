/*
 * Checks that a font's pixel height is points times dpi over 72, rounded to nearest, and that the
 * average character width is a sample's width over its 52 characters, truncated.
 */
#include "core/print/print_fonts.h"

#include <gtest/gtest.h>

namespace quorvix {
namespace {

// For 10 points at 120 dpi, 1200 / 72 = 16.67 gives 17.
TEST(MakePrintFontTest, HeightsFollowTheVerticalResolution) {
  const struct {
    int dpi;
    int title, footer, heading, row;
  } cases[] = {
      {600, 100, 83, 75, 83},
      {300, 50, 42, 38, 42},  // 9 points: 37.5 rounds up
      {120, 20, 17, 15, 17},
      {72, 12, 10, 9, 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakePrintFont(PrintFontRole::kTitle, c.dpi), (PrintFont{12, c.title, 700})) << c.dpi;
    EXPECT_EQ(MakePrintFont(PrintFontRole::kFooter, c.dpi), (PrintFont{10, c.footer, 400}))
        << c.dpi;
    EXPECT_EQ(MakePrintFont(PrintFontRole::kHeading, c.dpi), (PrintFont{9, c.heading, 700}))
        << c.dpi;
    EXPECT_EQ(MakePrintFont(PrintFontRole::kRow, c.dpi), (PrintFont{10, c.row, 400})) << c.dpi;
  }
}

TEST(FontHeightForPointsTest, RoundsHalvesAwayFromZeroAndNeverOverflows) {
  EXPECT_EQ(FontHeightForPoints(1, 36), 1);  // 0.5
  EXPECT_EQ(FontHeightForPoints(1, 35), 0);  // 0.486
  EXPECT_EQ(FontHeightForPoints(-1, 36), -1);
  EXPECT_EQ(FontHeightForPoints(0, 600), 0);
  // The true quotient is far beyond an int, so the result stays at the largest int instead of
  // wrapping.
  EXPECT_EQ(FontHeightForPoints(2147483647, 2147483647), 2147483647);
}

TEST(AverageCharWidthTest, SampleWidthOverFiftyTwoTruncated) {
  EXPECT_EQ(kAverageWidthSample.size(), 52u);
  // 259 / 52 is 4.98; truncation keeps 4, where rounding would give 5.
  EXPECT_EQ(AverageCharWidth(52 * 4 + 51), 4);
  EXPECT_EQ(AverageCharWidth(51), 0);
}

}  // namespace
}  // namespace quorvix
