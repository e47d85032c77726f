#include "core/list/totals.h"

#include "core/list/read_long.h"
#include "core/list/row_text.h"

namespace quorvix {

namespace {

// 32-bit addition that wraps around instead of overflowing.
int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

void Totals::AddRow(std::string_view allStepsText, std::string_view effectiveStepsText,
                    std::string_view commentLinesText) {
  count = WrappingAdd(count, 1);
  allSteps = WrappingAdd(allSteps, ReadLong(allStepsText));
  effectiveSteps = WrappingAdd(effectiveSteps, ReadLong(effectiveStepsText));
  commentLines = WrappingAdd(commentLines, ReadLong(commentLinesText));
}

std::string TotalsText(const Totals& totals) {
  constexpr std::string_view kLineEnd = "\n\r";
  std::string text;
  const auto line = [&](std::string_view label, int32_t value) {
    text += label;
    text += CountText(value);
    text += kLineEnd;
  };
  line("ファイル数 計 = ", totals.count);
  line("全ステップ数 計 = ", totals.allSteps);
  line("有効ステップ数 計 = ", totals.effectiveSteps);
  line("コメント行数 計 = ", totals.commentLines);
  return text;
}

}  // namespace quorvix
