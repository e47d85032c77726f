// The four fonts of a printed list page, as sizes the GUI turns into fonts,
// and the measuring rule for a font's average character width.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvix {

enum class PrintFontRole {
  kTitle,    // the header's title; its line height also places both rules
  kFooter,   // the page number text
  kHeading,  // the column titles
  kRow,      // the list rows; its line height is the height of every row
};

// Every print font uses this face, upright. The GUI copies every other
// attribute from the list's own font.
inline constexpr std::string_view kPrintFontFace = "ＭＳ Ｐゴシック";

inline constexpr int kFontWeightNormal = 400;
inline constexpr int kFontWeightBold = 700;

struct PrintFont {
  int points = 0;
  int height = 0;  // character (em) height in printer pixels, not the cell height
  int weight = 0;  // kFontWeightNormal or kFontWeightBold

  friend bool operator==(const PrintFont&, const PrintFont&) = default;
};

// Returns points * pixelsPerInch / 72 rounded to the nearest integer, an
// exact half away from zero (10 points at 120 pixels per inch: 16.67 -> 17;
// 9 points at 300: 37.5 -> 38). Computed in 64 bits; a result beyond the
// int range is clamped to it.
int FontHeightForPoints(int points, int pixelsPerInch);

// The font of `role` for a printer with `pixelsPerInchY` pixels per inch
// vertically: title 12 points bold, footer 10 points normal, heading
// 9 points bold, row 10 points normal.
PrintFont MakePrintFont(PrintFontRole role, int pixelsPerInchY);

// The text whose extent gives a font's average character width and its line
// height: a to z followed by A to Z.
inline constexpr std::string_view kAverageWidthSample =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A font's average character width from the width of kAverageWidthSample
// drawn in it: that width divided by 52, truncated.
int AverageCharWidth(int sampleWidth);

}  // namespace quorvix
