/*
 * Sizes the print fonts: MakePrintFont picks points and weight by role and has FontHeightForPoints
 * convert the points to device pixels. AverageCharWidth works apart from them, on a width measured
 * with a finished font.
 */
#include "core/print/print_fonts.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace quorvix {

int FontHeightForPoints(int points, int pixelsPerInch) {
  constexpr int64_t kPointsPerInch = 72;
  const int64_t product = int64_t{points} * pixelsPerInch;
  // Rounds the magnitude, because integer division truncates toward zero; the sign returns
  // afterwards. For 9 points at 300: (2700 * 2 + 72) / 144 = 38.
  const int64_t magnitude = (std::abs(product) * 2 + kPointsPerInch) / (2 * kPointsPerInch);
  const int64_t height = product < 0 ? -magnitude : magnitude;
  return static_cast<int>(std::clamp<int64_t>(height, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

PrintFont MakePrintFont(PrintFontRole role, int pixelsPerInchY) {
  int points = 10;
  int weight = kFontWeightNormal;
  switch (role) {
    case PrintFontRole::kTitle:
      points = 12;
      weight = kFontWeightBold;
      break;
    case PrintFontRole::kFooter:
    case PrintFontRole::kRow:
      break;
    case PrintFontRole::kHeading:
      points = 9;
      weight = kFontWeightBold;
      break;
  }
  return {points, FontHeightForPoints(points, pixelsPerInchY), weight};
}

int AverageCharWidth(int sampleWidth) {
  return sampleWidth / static_cast<int>(kAverageWidthSample.size());
}

}  // namespace quorvix
