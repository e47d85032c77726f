// The columns of a comparison's rows, as the window's list, the command
// line's table and the CSV export show them. The titles are fixed texts:
// what is exported never depends on the interface language.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/diff/diff_run.h"

namespace quorvix {

inline constexpr size_t kDiffColumnCount = 21;

struct DiffColumn {
  std::string_view title;
  int width;        // default width in pixels
  bool alignRight;  // numbers are right-aligned
};

// Path, status, then for effective steps, comment lines and blank lines
// each: added, changed, deleted, unchanged; then reclassified; then A, B, C
// of the old and of the new version.
extern const std::array<DiffColumn, kDiffColumnCount> kDiffColumns;

using DiffRowTexts = std::array<std::string, kDiffColumnCount>;

// The status texts: "新規", "削除", "変更", "同一", "移動".
std::string_view DiffStatusText(DiffStatus status);

// The path as a row shows it: "old → new" for a renamed file.
std::string DiffPathText(const DiffRow& row);

// The texts of one row: counts as plain decimal numbers; a side the file is
// missing from leaves its A, B, C empty.
DiffRowTexts MakeDiffRowTexts(const DiffRow& row);

// The totals line: "ファイル数 計 = n" in the path column, the sums of the
// added, changed, deleted, unchanged and reclassified columns; the rest
// empty.
DiffRowTexts MakeDiffTotalsTexts(const DiffTotals& totals);

// One CSV line (without line end) of the given texts, quoted as the list's
// CSV export quotes.
std::string DiffCsvLine(const DiffRowTexts& texts);
// The header line of the CSV export (without line end).
std::string DiffCsvHeaderLine();

}  // namespace quorvix
