// Sizes of the program's dialogs are given in dialog units, which scale with
// the dialog's font: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height. The dialogs lay
// their controls out with Qt layouts and use these sizes as the preferred
// sizes of the controls, so the proportions hold at any font size and
// screen density.
#pragma once

#include <QFont>
#include <QSize>

namespace quorvix {

// The size in pixels of `width` by `height` dialog units in `font`.
// Negative units count as 0.
QSize DialogUnitsToPixels(const QFont& font, int width, int height);

// The program's dialog font: "ＭＳ Ｐゴシック", 9 points.
QFont DialogFont();

}  // namespace quorvix
