#include "core/frame/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace quorvix {
namespace {

constexpr int64_t kVisibleWidth = 64;
constexpr int64_t kVisibleHeight = 32;

bool Usable(const WindowRect& r) { return r.Width() > 0 && r.Height() > 0; }

// The overlap of a and b along one axis, 0 when they do not overlap.
int64_t Overlap(int64_t aFrom, int64_t aTo, int64_t bFrom, int64_t bTo) {
  return std::max<int64_t>(0, std::min(aTo, bTo) - std::max(aFrom, bFrom));
}

int64_t OverlapWidth(const WindowRect& a, const WindowRect& b) {
  return Overlap(a.left, a.right, b.left, b.right);
}

int64_t OverlapHeight(const WindowRect& a, const WindowRect& b) {
  return Overlap(a.top, a.bottom, b.top, b.bottom);
}

// Moves [from, from + size) by the least amount that makes at least
// `visible` of it (or all of it, when smaller) lie in [areaFrom, areaTo).
int64_t Settle(int64_t from, int64_t size, int64_t areaFrom, int64_t areaTo, int64_t visible) {
  const int64_t need = std::min(size, visible);
  if (from + size < areaFrom + need) return areaFrom;  // too far left: align the left edges
  if (from > areaTo - need) return areaTo - size;      // too far right: align the right edges
  return from;
}

}  // namespace

WindowRect PlaceOnScreens(const WindowRect& rect, const std::vector<WindowRect>& screens,
                          const WindowRect& fallback) {
  const WindowRect wanted = Usable(rect) ? rect : fallback;
  if (screens.empty()) return wanted;

  const WindowRect* screen = &screens.front();
  int64_t bestArea = 0;
  for (const WindowRect& s : screens) {
    const int64_t area = OverlapWidth(wanted, s) * OverlapHeight(wanted, s);
    if (area > bestArea) {
      bestArea = area;
      screen = &s;
    }
  }
  if (!Usable(*screen)) return wanted;

  const int64_t width = std::min(wanted.Width(), screen->Width());
  const int64_t height = std::min(wanted.Height(), screen->Height());
  const int64_t left = Settle(wanted.left, width, screen->left, screen->right, kVisibleWidth);
  // The top edge, where the title bar is, never above the screen.
  const int64_t top = std::max<int64_t>(
      screen->top, Settle(wanted.top, height, screen->top, screen->bottom, kVisibleHeight));
  // Every value lies within the screen's own 32-bit edges.
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + width),
          static_cast<int32_t>(top + height)};
}

}  // namespace quorvix
