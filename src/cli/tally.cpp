/*
 * Adds up the numbers rows show and works out comment ratios from the sums, passing the C÷B ratio
 * through its text so that comparisons see the rounded value.
 */
#include "cli/tally.h"

#include <charconv>

namespace quorvix::cli {
namespace {

// The whole number a count text shows; 0 for anything else.
int64_t ParseCount(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number: "12" gives 12, "12 " gives 0.
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string Ratio(int64_t comment, int64_t divisor) {
  if (divisor == 0) return std::string(kUnmeasurableText);
  return TrimEnd(RatioText(static_cast<double>(comment) / static_cast<double>(divisor) * 100.0));
}

}  // namespace

std::string TrimEnd(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void Tally::Add(const RowTexts& row) {
  ++files;
  size += ParseCount(row[1]);
  all += ParseCount(row[3]);
  effective += ParseCount(row[4]);
  comment += ParseCount(row[5]);
}

std::string Tally::RatioCbText() const { return Ratio(comment, effective); }
std::string Tally::RatioCaText() const { return Ratio(comment, all); }

std::optional<double> Tally::ShownRatioCb() const {
  if (effective == 0) return std::nullopt;
  // Reads the shown text back instead of dividing again: 1 of 3 gives 33.3, not 33.333. The check
  // above keeps kUnmeasurableText out of here.
  const std::string text = RatioCbText();
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace quorvix::cli
