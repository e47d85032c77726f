// A rectangle in device pixels: left and top inside, right and bottom just
// outside, y growing downwards. Used by the row drawing of the result list
// and by the print layout, which hand their rectangles to the GUI to draw.
#pragma once

#include <cstdint>

namespace quorvix {

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  // In 64 bits: the difference of two int32 edges may not fit 32 bits.
  constexpr int64_t Width() const { return int64_t{right} - left; }
  constexpr int64_t Height() const { return int64_t{bottom} - top; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace quorvix
