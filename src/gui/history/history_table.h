// The texts of a history's points: the columns of the window's table and
// of its CSV export (the same columns, titles and texts as quorvix-cli
// --history --format csv: commit, date, subject, tags, then files, A, B, C,
// blank lines, C÷B and C÷A of the tree).
#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "core/history/history_run.h"

namespace quorvix {

struct ListColumn;

inline constexpr size_t kHistoryColumnCount = 11;
using HistoryRowTexts = std::array<std::string, kHistoryColumnCount>;

// "2024-03-05 14:02:11 +0900": the commit's time on its committer's clock.
std::string HistoryDateText(const HistoryPoint& point);
// The tag names, ", " between them.
std::string HistoryTagsText(const HistoryPoint& point);
// C÷B or C÷A in percent with one decimal, or 計測不能 for a zero divisor.
std::string HistoryRatioText(int64_t comment, int64_t divisor);

// The texts of one point; `commitDigits` of the commit id are kept (the
// table shows 12, the CSV all 40).
HistoryRowTexts MakeHistoryRowTexts(const HistoryPoint& point, size_t commitDigits);

// The table's columns, titled in the interface language.
std::vector<ListColumn> HistoryListColumns();

// The CSV export of `points`, UTF-8, lines ended by CR LF: the Japanese
// titles, then one line per point. Convert with EncodeCsvText.
std::string HistoryCsvText(const std::vector<HistoryPoint>& points);

}  // namespace quorvix
