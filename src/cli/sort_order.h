// The order --sort and -r give the rows of every mode (a count's files, a
// comparison's files, a history's points): by a number read from each row,
// smallest first (-r: largest first), rows with equal numbers in their
// order, and a row without a number (計測不能) after every other either way.
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvix::cli {

template <class Row, class NumberOf>
void SortByNumber(std::vector<Row>* rows, bool reverse, NumberOf numberOf) {
  std::vector<std::pair<std::optional<double>, size_t>> keyed;
  keyed.reserve(rows->size());
  for (size_t i = 0; i < rows->size(); ++i) keyed.emplace_back(numberOf((*rows)[i]), i);
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& x, const auto& y) {
    if (!x.first || !y.first) return x.first.has_value() && !y.first.has_value();
    return reverse ? *y.first < *x.first : *x.first < *y.first;
  });
  std::vector<Row> sorted;
  sorted.reserve(rows->size());
  for (const auto& [number, at] : keyed) sorted.push_back(std::move((*rows)[at]));
  *rows = std::move(sorted);
}

// A count or ratio as a report shows it ("12", "33.3 "), read as a number;
// nullopt for a text that is none (計測不能, or nothing).
std::optional<double> ShownNumber(std::string_view text);

}  // namespace quorvix::cli
