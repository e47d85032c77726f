#include "gui/widgets/default_column_widths.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QSettings>
#include <QTemporaryDir>

#include "core/list/row_drawing.h"
#include "gui/widgets/list_view_ex.h"
#include "platform/settings_profile.h"

namespace quorvix {
namespace {

// With the default widths scaled, a default column holds what it was made
// for: a whole time stamp in the list's own font, with the cell's margins.
TEST(DefaultColumnWidthsTest, ScaledDefaultsHoldAWholeTimeStamp) {
  CListViewEx list;
  const QFont font = list.font();
  const ColumnWidths scaled = ScaledDefaultColumnWidths(font);
  const double ratio = DigitWidthRatio(font);
  for (size_t i = 0; i < kColumnCount; ++i)
    EXPECT_EQ(scaled[i], std::lround(DefaultColumnWidths()[i] * ratio)) << i;
  const int timeStamp = QFontMetrics(font).horizontalAdvance(QStringLiteral("2026.12.16 09:30:00"));
  EXPECT_LE(timeStamp + 2 * 6, scaled[2]);
}

TEST(DefaultColumnWidthsTest, RatioIsTheDigitWidthOverHalfTheEm) {
  // The original font's digits are half an em wide; these are 0.6 em.
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(20);
  const double mono = DigitWidthRatio(font);  // 0.6 em digits
  EXPECT_NEAR(mono, QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')) / 10.0, 0.05);
  EXPECT_GT(mono, 1.0);
}

TEST(DefaultColumnWidthsTest, StoredWidthsAreUsedAsStored) {
  QTemporaryDir store;
  ASSERT_TRUE(store.isValid());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
  ResetColumnWidthTable();
  QFont font;
  font.setPixelSize(12);
  {
    platform::SettingsProfile profile;
    profile.WriteProfileInt("View", "colmun3", 77);
  }
  platform::SettingsProfile profile;
  ColumnWidthTable()[2] = 77;  // as the settings load read it
  ApplyScaledDefaultWidths(profile, font);
  const ColumnWidths scaled = ScaledDefaultColumnWidths(font);
  for (size_t i = 0; i < kColumnCount; ++i)
    EXPECT_EQ(ColumnWidthTable()[i], i == 2 ? 77 : scaled[i]) << i;
  ResetColumnWidthTable();
}

}  // namespace
}  // namespace quorvix
