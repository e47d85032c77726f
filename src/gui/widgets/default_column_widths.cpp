/*
 * Measures how wide the list font draws digits, scales the default widths by that and writes them
 * into the shared column-width table where the profile holds no usable width.
 */
#include "gui/widgets/default_column_widths.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>

#include "core/frame/persisted_settings.h"
#include "core/frame/settings_names.h"
#include "platform/settings_profile.h"

namespace quorvix {

// At 12 pixels, ten digits advancing 84 average 8.4; over half the size, 6, that is 1.4, so a
// default width of 100 becomes 140. QFontInfo reports the font really used, after substitution.
double DigitWidthRatio(const QFont& listFont) {
  const int pixelSize = QFontInfo(listFont).pixelSize();
  if (pixelSize <= 0) return 1.0;
  const double digitWidth =
      QFontMetricsF(listFont).horizontalAdvance(QStringLiteral("0123456789")) / 10.0;
  return digitWidth / (pixelSize / 2.0);
}

ColumnWidths ScaledDefaultColumnWidths(const QFont& listFont) {
  const double ratio = DigitWidthRatio(listFont);
  ColumnWidths widths = DefaultColumnWidths();
  for (int32_t& width : widths) width = static_cast<int32_t>(std::lround(width * ratio));
  return widths;
}

void ApplyScaledDefaultWidths(platform::SettingsProfile& profile, const QFont& listFont) {
  const ColumnWidths scaled = ScaledDefaultColumnWidths(listFont);
  for (size_t i = 0; i < kColumnCount; ++i) {
    // Missing, not a number, or a width no column can have: the default.
    const int32_t stored = profile.GetProfileInt(kSectionView, kEntryColumnWidths[i], -1);
    if (stored < 0 || stored > kMaxStoredColumnWidth) ColumnWidthTable()[i] = scaled[i];
  }
}

}  // namespace quorvix
