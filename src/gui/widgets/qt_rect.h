// Conversions between the core's rectangles (right and bottom just outside)
// and Qt's QRect (width and height).
#pragma once

#include <QRect>
#include <algorithm>
#include <cstdint>

#include "core/list/rect.h"

namespace quorvix {

inline Rect ToRect(const QRect& rect) {
  return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

// A core rectangle wider or taller than an int clamps to the int range.
inline QRect ToQRect(const Rect& rect) {
  const auto clamp = [](int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, INT32_MAX));
  };
  return QRect(rect.left, rect.top, clamp(rect.Width()), clamp(rect.Height()));
}

}  // namespace quorvix
