/*
 * Turns dialog units into pixels by font metrics.
 */
#include "gui/widgets/dialog_units.h"

#include <QFontMetrics>
#include <algorithm>

#include "gui/widgets/font_substitution.h"

namespace quorvix {

QSize DialogUnitsToPixels(const QFont& font, int width, int height) {
  const QFontMetrics metrics(font);
  const int charWidth = std::max(1, metrics.averageCharWidth());
  const int charHeight = std::max(1, metrics.height());
  // Multiplying before dividing loses less to rounding: 50 units at character width 7 give 350 / 4
  // = 87 pixels.
  return QSize(std::max(0, width) * charWidth / 4, std::max(0, height) * charHeight / 8);
}

QFont DialogFont() { return QFont(UiFontFamily(), 9); }

}  // namespace quorvix
