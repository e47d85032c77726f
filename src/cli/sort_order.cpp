/*
 * Reads a number back from the text a report shows: trailing blanks are dropped, and whatever else
 * is left over gives nullopt.
 */
#include "cli/sort_order.h"

#include <charconv>

namespace quorvix::cli {

std::optional<double> ShownNumber(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace quorvix::cli
