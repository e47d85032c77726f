// The totals of the selected rows of the result list: how many rows, and the
// sums of their all steps (A), effective steps (B) and comment lines (C),
// read back from the row texts of columns 4, 5 and 6; and the text that the
// totals dialog shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvix {

struct Totals {
  int32_t count = 0;           // rows added
  int32_t allSteps = 0;        // sum of A
  int32_t effectiveSteps = 0;  // sum of B
  int32_t commentLines = 0;    // sum of C

  // Adds one row, given the texts of its columns 4, 5 and 6. Each text is
  // read with ReadLong (a text that is not a number adds 0). The count and
  // the sums wrap around on overflow like 32-bit additions; never fails.
  void AddRow(std::string_view allStepsText, std::string_view effectiveStepsText,
              std::string_view commentLinesText);

  friend bool operator==(const Totals&, const Totals&) = default;
};

// The totals text: four lines, in the order count, A, B, C,
//   "ファイル数 計 = <count>", "全ステップ数 計 = <A>",
//   "有効ステップ数 計 = <B>", "コメント行数 計 = <C>",
// each value a count text and every line, the last included, ended by
// "\n\r" (line feed, then carriage return: the dialog shows it that way).
std::string TotalsText(const Totals& totals);

// The four labels of the totals text, in its order.
inline constexpr std::array<std::string_view, 4> kTotalsLabels = {
    "ファイル数 計 = ", "全ステップ数 計 = ", "有効ステップ数 計 = ", "コメント行数 計 = "};

// The totals text with other `labels` (the same four, in another language).
std::string TotalsText(const Totals& totals, const std::array<std::string_view, 4>& labels);

}  // namespace quorvix
