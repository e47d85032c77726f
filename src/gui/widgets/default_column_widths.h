// The default column widths on this desktop. The defaults of the column
// table were chosen for the original interface font, whose digits are half
// an em wide; the substitute font draws digits wider, so a default-width
// column would cut what it was meant to hold (every time stamp). The
// defaults are therefore scaled by the ratio of the list font's digit width
// to the original font's at the same size. Stored widths are the user's and
// are used as stored.
#pragma once

#include <QFont>

#include "core/list/column_table.h"

namespace quorvix::platform {
class SettingsProfile;
}

namespace quorvix {

// Digit width of `listFont` over the original font's at the same pixel size
// (half the pixel size); 1 for a font of no size.
double DigitWidthRatio(const QFont& listFont);

// The default widths scaled by DigitWidthRatio(listFont), rounded.
ColumnWidths ScaledDefaultColumnWidths(const QFont& listFont);

// For every column whose width `profile` does not store as a usable width
// (missing, not a number, below 0 or above kMaxStoredColumnWidth), puts the
// scaled default into the column-width table.
void ApplyScaledDefaultWidths(platform::SettingsProfile& profile, const QFont& listFont);

}  // namespace quorvix
