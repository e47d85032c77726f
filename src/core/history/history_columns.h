// The columns of a history's points, as every report of them shows them:
// the command line's table, csv, md and json, and the window's table,
// tooltip and CSV export. A point's row is its commit, date, subject and
// tags, then a group of its tree's totals: files, A, B, C, blank lines, C÷B
// and C÷A. The command line's --summary adds one such group per syntax,
// extension or folder (HistoryPoint::groups).
//
// The titles are fixed Japanese texts: what is exported never depends on
// the interface language; a table that is shown translates them where it
// shows them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/history/history_run.h"
#include "core/list/column_table.h"

namespace quorvix {

inline constexpr size_t kHistoryLeadColumnCount = 4;   // commit, date, subject, tags
inline constexpr size_t kHistoryGroupColumnCount = 7;  // files, A, B, C, blank, C÷B, C÷A
inline constexpr size_t kHistoryColumnCount = kHistoryLeadColumnCount + kHistoryGroupColumnCount;

// The digits of a commit id a table shows; CSV and json write all 40.
inline constexpr size_t kHistoryShortCommitDigits = 12;
inline constexpr size_t kHistoryFullCommitDigits = 40;

struct HistoryColumn {
  std::string_view title;
  bool alignRight;  // the counts and ratios
};

// The lead columns, then the totals' group.
inline constexpr std::array<HistoryColumn, kHistoryColumnCount> kHistoryColumns = {{
    {"コミット", false},
    {"日時", false},
    {"件名", false},
    {"タグ", false},
    {"ファイル数", true},
    {kColumns[3].title, true},  // 全ステップ数=A
    {kColumns[4].title, true},  // 有効ステップ数=B
    {kColumns[5].title, true},  // コメント行数=C
    {"空行数", true},
    {kColumns[6].title, true},  // コメント含有率(%)=C÷B
    {kColumns[7].title, true},  // コメント含有率(%)=C÷A
}};

using HistoryRowTexts = std::array<std::string, kHistoryColumnCount>;

// "2024-03-05 14:02:11 +0900": the commit's time on its committer's clock.
std::string HistoryDateText(const HistoryPoint& point);
// The same time as RFC 3339, "2024-03-05T14:02:11+09:00" (json).
std::string HistoryRfc3339DateText(const HistoryPoint& point);
// The tag names, ", " between them.
std::string HistoryTagsText(const HistoryPoint& point);
// comment / divisor in percent with one decimal and no trailing blank
// ("66.7"), or 計測不能 for a zero divisor.
std::string HistoryRatioText(int64_t comment, int64_t divisor);

// The texts of one point; `commitDigits` of the commit id are kept.
HistoryRowTexts MakeHistoryRowTexts(const HistoryPoint& point, size_t commitDigits);

// The titles of a row with a totals' group per name in `groupNames` after
// the point's own: each group's titles after its name and a blank
// ("c-family ファイル数"). `shown` gives a title as it is shown (null: the
// titles as they are).
std::vector<std::string> HistoryTitles(
    std::span<const std::string> groupNames,
    const std::function<std::string(std::string_view)>& shown = nullptr);

// The texts of one point with a totals' group per name of `groupNames`
// after its own totals: that group's totals (HistoryPoint::groups), zero
// where the group holds no file at this point.
std::vector<std::string> MakeHistoryTexts(const HistoryPoint& point, size_t commitDigits,
                                          std::span<const std::string> groupNames);

// One CSV line of `texts`, ended by CR LF, quoted as the list's CSV export
// quotes. UTF-8: the caller converts, as EncodeCsvText does.
std::string HistoryCsvLine(std::span<const std::string> texts);

// The window's CSV export of `points`, UTF-8: the titles, then one line per
// point with the whole commit id.
std::string HistoryCsvText(const std::vector<HistoryPoint>& points);

}  // namespace quorvix
