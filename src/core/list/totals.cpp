/*
 * Adds up result-list rows from their texts and writes the sums as four labelled lines. AddRow
 * runs once per row and TotalsText formats whatever has been gathered so far, leaving it
 * unchanged.
 */
#include "core/list/totals.h"

#include "core/list/read_long.h"
#include "core/list/row_text.h"

namespace quorvix {

namespace {

// 32-bit addition that wraps around instead of overflowing.
int32_t WrappingAdd(int32_t a, int32_t b) {
  // Signed overflow would be undefined, while unsigned addition wraps: 2147483647 + 1 gives
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

void Totals::AddRow(std::string_view allStepsText, std::string_view effectiveStepsText,
                    std::string_view commentLinesText) {
  // The row counts even when its texts hold no number, since ReadLong then gives 0.
  count = WrappingAdd(count, 1);
  allSteps = WrappingAdd(allSteps, ReadLong(allStepsText));
  effectiveSteps = WrappingAdd(effectiveSteps, ReadLong(effectiveStepsText));
  commentLines = WrappingAdd(commentLines, ReadLong(commentLinesText));
}

std::string TotalsText(const Totals& totals) { return TotalsText(totals, kTotalsLabels); }

std::string TotalsText(const Totals& totals, const std::array<std::string_view, 4>& labels) {
  constexpr std::string_view kLineEnd = "\n\r";
  std::string text;
  const auto line = [&](std::string_view label, int32_t value) {
    text += label;
    text += CountText(value);
    text += kLineEnd;
  };
  line(labels[0], totals.count);
  line(labels[1], totals.allSteps);
  line(labels[2], totals.effectiveSteps);
  line(labels[3], totals.commentLines);
  return text;
}

}  // namespace quorvix
