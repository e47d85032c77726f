#include "core/list/shorten_text.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace quorvix {

namespace {

bool InRange(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

// Length of the well-formed UTF-8 character that starts at `pos`, or 1 when
// the byte there does not start one (a stray continuation byte, a lead byte
// without its continuation bytes, an overlong form, a surrogate, a value
// above U+10FFFF).
size_t StepLength(std::string_view text, size_t pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const size_t left = text.size() - pos;
  const unsigned char lead = byte(0);
  size_t length = 1;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  }
  if (length == 1 || left < length) return 1;
  if (!InRange(byte(1), secondLow, secondHigh)) return 1;
  for (size_t i = 2; i < length; ++i) {
    if (!InRange(byte(i), 0x80, 0xBF)) return 1;
  }
  return length;
}

// The byte length of the beginning of `text` made of k steps is ends[k - 1].
std::vector<size_t> StepEnds(std::string_view text) {
  std::vector<size_t> ends;
  for (size_t pos = 0; pos < text.size(); pos = ends.back()) {
    ends.push_back(pos + StepLength(text, pos));
  }
  return ends;
}

}  // namespace

ShortenedText ShortenToWidth(const TextMeasurer& measurer, std::string_view text, int available,
                             int margin) {
  if (text.empty()) return {std::string(text), false};
  if (int64_t{measurer.Width(text)} + margin <= available) return {std::string(text), false};

  const std::vector<size_t> ends = StepEnds(text);
  const int64_t room = int64_t{available} - margin - measurer.Width(kEllipsis);
  const auto fits = [&](size_t steps) {
    return measurer.Width(text.substr(0, ends[steps - 1])) <= room;
  };

  // Look for the largest number of steps below the whole that fits, first
  // backwards from the end in doubling strides, then by halving the gap
  // between the best fit and the shortest misfit found.
  size_t misfit = ends.size();  // known not to fit (the whole text)
  size_t fit = 0;               // known to fit; 0 while none is known
  for (size_t stride = 1; fit == 0 && misfit > 1; stride *= 2) {
    const size_t steps = misfit > stride + 1 ? misfit - stride : 1;
    if (fits(steps)) {
      fit = steps;
    } else {
      misfit = steps;
    }
  }
  while (fit != 0 && misfit - fit > 1) {
    const size_t steps = fit + (misfit - fit) / 2;
    if (fits(steps)) {
      fit = steps;
    } else {
      misfit = steps;
    }
  }
  const size_t kept = fit != 0 ? fit : 1;

  std::string shortened(text.substr(0, ends[kept - 1]));
  shortened += kEllipsis;
  return {std::move(shortened), true};
}

}  // namespace quorvix
