// What the result list's drawing needs to know about its font: how wide a
// text is. The GUI implements it with the font it draws with; tests use
// fixed widths.
#pragma once

#include <string_view>

namespace quorvix {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;

  // Returns the width in pixels of `utf8` drawn as one line. The text may
  // hold bytes that are not UTF-8 (a Linux file name can); the measurer
  // gives them some width of its own choosing.
  virtual int Width(std::string_view utf8) const = 0;
};

}  // namespace quorvix
