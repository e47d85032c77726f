// Sums over rows as the rows show them: file count, size, A, B and C, and
// the comment ratios of the sums. The totals line, the summary lines and the
// ratio gate all count this way, so they agree with the rows to the digit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/list/row_text.h"

namespace quorvix::cli {

struct Tally {
  int64_t files = 0, size = 0, all = 0, effective = 0, comment = 0;

  // Adds one row: its size, A, B and C texts read as whole numbers (a text
  // that is not one counts 0).
  void Add(const RowTexts& row);

  // C÷B and C÷A of the sums as ratio texts without trailing blanks
  // ("33.3"), or kUnmeasurableText when the divisor is 0.
  std::string RatioCbText() const;
  std::string RatioCaText() const;
  // C÷B rounded to one decimal as RatioCbText shows it; nullopt when B is 0.
  std::optional<double> ShownRatioCb() const;
};

// `text` without its trailing blanks.
std::string TrimEnd(std::string text);

}  // namespace quorvix::cli
