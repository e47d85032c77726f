// A stored window rectangle is brought onto a screen, whatever the settings
// file says.
#include "core/frame/window_placement.h"

#include <gtest/gtest.h>

#include <climits>

namespace quorvix {
namespace {

// A rectangle that has to move keeps its size: "far right" is 800 wide, so its left edge becomes
// 1920 - 800 = 1120. With 20 pixels showing it is moved, with 120 it stays. One too large is cut
// to its screen.
TEST(WindowPlacement, TheStoredRectangleIsKeptWhereUsableAndClampedWhereNot) {
  // Expected for the row without an area. "far left, above" ends at the same numbers because it is
  // itself 800 by 600 and moves to the corner.
  const WindowRect fallback{0, 0, 800, 600};
  const std::vector<WindowRect> one{{0, 0, 1920, 1040}};
  const std::vector<WindowRect> two{{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};
  const struct {
    const char* what;
    WindowRect stored;
    std::vector<WindowRect> screens;
    WindowRect placed;
  } cases[] = {
      {"on screen", {100, 50, 900, 650}, one, {100, 50, 900, 650}},
      {"huge", {0, 0, 40000, 40000}, one, {0, 0, 1920, 1040}},
      {"the largest edges", {0, 0, INT_MAX, INT_MAX}, one, {0, 0, 1920, 1040}},
      {"the extreme edges", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, one, {0, 0, 1920, 1040}},
      {"far right", {5000, 100, 5800, 700}, one, {1120, 100, 1920, 700}},
      {"far left, above", {-3000, -3000, -2200, -2400}, one, {0, 0, 800, 600}},
      {"just a sliver visible", {1900, 100, 2700, 700}, one, {1120, 100, 1920, 700}},
      {"enough visible", {1800, 100, 2600, 700}, one, {1800, 100, 2600, 700}},
      {"title bar above the screen", {100, -20, 900, 580}, one, {100, 0, 900, 600}},
      {"no area", {500, 500, 500, 400}, one, {0, 0, 800, 600}},
      {"on the second screen", {2000, 100, 2800, 700}, two, {2000, 100, 2800, 700}},
      {"larger than the second", {1920, 0, 4000, 2000}, two, {1920, 0, 3200, 1024}},
      {"no screen", {5000, 100, 5800, 700}, {}, {5000, 100, 5800, 700}},
  };
  // With no screens at all, the stored rectangle comes back unchanged, not the fallback.
  for (const auto& c : cases)
    EXPECT_EQ(PlaceOnScreens(c.stored, c.screens, fallback), c.placed) << c.what;
}

}  // namespace
}  // namespace quorvix
