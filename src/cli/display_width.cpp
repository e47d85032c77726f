/*
 * Walks the text one UTF-8 sequence at a time, rebuilds the code point from its bytes and tests it
 * against fixed ranges, so the result does not depend on the locale.
 */
#include "cli/display_width.h"

#include <cstdint>

namespace quorvix::cli {
namespace {

bool IsWide(uint32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
         (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
         (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

size_t DisplayWidth(std::string_view text) {
  size_t width = 0;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    uint32_t c = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
    // The length is checked before the loop reads ahead, so a sequence cut off at the end is not
    // read past the text.
    bool wellFormed = length != 0 && i + length <= text.size();
    for (size_t k = 1; wellFormed && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      wellFormed = (next & 0xC0) == 0x80;
      // For E3 81 82, c goes from 3 to 0xC1 to 0x3042, which is wide: two columns.
      c = (c << 6) | (next & 0x3Fu);
    }
    if (!wellFormed || length == 1) {
      width += 1;
      // One byte, not `length`: a valid character right after a broken lead is still decoded.
      i += 1;
    } else {
      width += IsWide(c) ? 2 : 1;
      i += length;
    }
  }
  return width;
}

}  // namespace quorvix::cli
