// Where the main window goes when its stored rectangle is restored. The
// settings file is the user's to edit, and it may come from another
// machine: a rectangle larger than any screen, or off every screen, must
// not make a window the user cannot see or that the window system cannot
// even allocate.
#pragma once

#include <vector>

#include "core/frame/persisted_settings.h"

namespace quorvix {

// The rectangle to give the window for the stored `rect`, on screens whose
// available areas are `screens` (the first is the primary screen):
// - a rectangle with no area (right <= left or bottom <= top) is not
//   usable: `fallback` stands in for it;
// - the size is cut to the available area of the screen the rectangle
//   overlaps most (the primary screen when it overlaps none);
// - a rectangle of which less than a corner of 64 x 32 pixels (or all of it,
//   when smaller) is visible on that screen is moved just far enough to lie
//   inside it; its top edge (the title bar) never lies above the screen.
// With no screen at all, `rect` is returned when usable, else `fallback`.
WindowRect PlaceOnScreens(const WindowRect& rect, const std::vector<WindowRect>& screens,
                          const WindowRect& fallback);

}  // namespace quorvix
