// The texts of a result-list row. A row is its eight texts and nothing
// else: totals, the list file, the CSV export and printing all read these
// texts back, so their exact form is part of every one of those outputs.
//
// Every format here is independent of the C locale (a GUI that sets the
// user's locale still gets "33.3", never "33,3"). Time-stamp texts use the
// time zone of the process as the C library last read it (tzset).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/list/column_table.h"
#include "core/measure/file_status.h"

namespace quorvix {

// The eight texts of a row, column 1 first.
using RowTexts = std::array<std::string, kColumnCount>;

// The ratio column's text when the divisor is 0.
inline constexpr std::string_view kUnmeasurableText = "計測不能";

// Count text: `n` as a plain decimal integer, with "-" when negative, with no
// leading zeros, blanks or digit grouping. Exact for every 64-bit value.
std::string CountText(int64_t n);

// Ratio text: `percent` with one decimal, left-justified with trailing
// blanks in a field of five characters ("0.0  ", "12.5 ", "100.0"; a
// longer result is not cut). Rounds to the nearer decimal; a value exactly
// halfway between two decimals (6.25, 0.25) rounds away from zero (6.3, 0.3).
std::string RatioText(double percent);

// Comment-ratio text: c / divisor * 100 as a ratio text, computed in double
// precision with `c` taken as unsigned and `divisor` as signed, so a caller
// holding the counts as int32 passes static_cast<uint32_t>(C).
// Returns kUnmeasurableText when `divisor` is 0.
std::string CommentRatioText(uint32_t c, int32_t divisor);

// Time-stamp text: `t` (seconds since 1970-01-01 00:00 UTC) converted to
// local time and written as "YYYY.MM.DD hh:mm:ss" ("2007.04.21 15:07:17").
// Returns the empty text for a negative `t` and for a time the local-time
// conversion cannot represent.
std::string TimeStampText(int64_t t);

// The eight texts of the row made from a measurement:
//   1 the path exactly as measured    5 B, count text
//   2 the size, count text            6 C, count text
//   3 the last-write time stamp       7 C / B, comment-ratio text
//   4 A, count text                   8 C / A, comment-ratio text
RowTexts MakeRowTexts(const Measurement& m);

}  // namespace quorvix
