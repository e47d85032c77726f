// Shortening a cell text of the result list to the width of its cell: a
// text too wide for its cell is cut at its end and shows "..." instead.
#pragma once

#include <string>
#include <string_view>

#include "core/list/text_measurer.h"

namespace quorvix {

inline constexpr std::string_view kEllipsis = "...";

struct ShortenedText {
  std::string text;        // what to draw
  bool shortened = false;  // true if `text` is a cut copy ending in kEllipsis
};

// Fits `text` into `available` pixels with `margin` pixels kept free:
//  - the empty text, and a text whose width plus `margin` is at most
//    `available`, come back unchanged (`shortened` false);
//  - otherwise the result is the longest beginning of the text, shorter
//    than the whole, whose width plus `margin` plus the width of "..." is at
//    most `available`, followed by "..." (`shortened` true). The first step
//    of the text is always kept, even when the result is then wider than
//    `available`.
// A step is one whole UTF-8 character; a byte that is not part of a
// well-formed UTF-8 character is a step of its own. So the cut never falls
// inside a character, and every byte before the cut is kept as it was.
// Widths come from `measurer`, and their sums are computed without
// overflow, so any int widths and margins give a result.
// The search for the longest fitting beginning measures O(log n) of them;
// it finds the longest one when a beginning is never wider than a longer
// beginning (true of a measurer that adds up advances). Whatever the
// measurer, the result is whole steps followed by "...".
ShortenedText ShortenToWidth(const TextMeasurer& measurer, std::string_view text, int available,
                             int margin);

}  // namespace quorvix
