/*
 * Turns a history point into the texts of a table row, and rows into CSV. PutLead fills the four
 * lead cells and PutTotals seven cells per set of totals, both by position, so their order has to
 * match kHistoryColumns. HistoryTitles and MakeHistoryTexts lay out groups in the order of
 * `groupNames`; a caller must give both the same names for the cells to stand under their titles.
 */
#include "core/history/history_columns.h"

#include <cstdio>
#include <ctime>
#include <unordered_map>

#include "core/list/row_text.h"
#include "core/listfile/csv_export.h"

namespace quorvix {

namespace {

// Adding the offset first makes gmtime_r yield the committer's own clock, whatever time zone this
// machine is in.
std::string DateText(const HistoryPoint& point, bool rfc3339) {
  const time_t local = static_cast<time_t>(point.time + int64_t{point.offset} * 60);
  std::tm tm{};
  gmtime_r(&local, &tm);
  // The sign is printed apart from the digits: -90 has to give "-01:30", and -30 would lose its
  // sign in the hours, since -30 / 60 is 0.
  const int offset = point.offset < 0 ? -point.offset : point.offset;
  char text[64];
  std::snprintf(text, sizeof text,
                rfc3339 ? "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d"
                        : "%04d-%02d-%02d %02d:%02d:%02d %c%02d%02d",
                tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                point.offset < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

// Files, A, B, C, blank, C÷B, C÷A, from `*at` on.
template <typename Texts>
void PutTotals(const HistoryTotals& t, Texts* texts, size_t at) {
  (*texts)[at++] = CountText(t.files);
  (*texts)[at++] = CountText(t.all);
  (*texts)[at++] = CountText(t.effective);
  (*texts)[at++] = CountText(t.comment);
  (*texts)[at++] = CountText(t.blank);
  (*texts)[at++] = HistoryRatioText(t.comment, t.effective);
  (*texts)[at] = HistoryRatioText(t.comment, t.all);
}

// A commit id shorter than `commitDigits` is kept whole, as substr stops at its end.
template <typename Texts>
void PutLead(const HistoryPoint& point, size_t commitDigits, Texts* texts) {
  (*texts)[0] = point.commit.substr(0, commitDigits);
  (*texts)[1] = HistoryDateText(point);
  (*texts)[2] = point.subject;
  (*texts)[3] = HistoryTagsText(point);
}

}  // namespace

std::string HistoryDateText(const HistoryPoint& point) { return DateText(point, false); }

std::string HistoryRfc3339DateText(const HistoryPoint& point) { return DateText(point, true); }

std::string HistoryTagsText(const HistoryPoint& point) {
  std::string text;
  for (const std::string& tag : point.tags) {
    if (!text.empty()) text += ", ";
    text += tag;
  }
  return text;
}

std::string HistoryRatioText(int64_t comment, int64_t divisor) {
  // Tested before dividing, since a floating-point division by zero would give infinity or NaN
  // instead of failing.
  if (divisor == 0) return std::string(kUnmeasurableText);
  // 2 comment lines over 3 give 66.66..., shown as "66.7". C÷B may pass 100: 30 over 20 is 150
  // percent.
  std::string text = RatioText(static_cast<double>(comment) / static_cast<double>(divisor) * 100.0);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

HistoryRowTexts MakeHistoryRowTexts(const HistoryPoint& point, size_t commitDigits) {
  HistoryRowTexts texts;
  PutLead(point, commitDigits, &texts);
  PutTotals(point.totals, &texts, kHistoryLeadColumnCount);
  return texts;
}

std::vector<std::string> HistoryTitles(std::span<const std::string> groupNames,
                                       const std::function<std::string(std::string_view)>& shown) {
  std::vector<std::string> titles;
  // 11 titles and 7 more per group: two groups make 25.
  titles.reserve(kHistoryColumnCount + groupNames.size() * kHistoryGroupColumnCount);
  for (const HistoryColumn& column : kHistoryColumns)
    titles.push_back(shown ? shown(column.title) : std::string(column.title));
  for (const std::string& name : groupNames) {
    // Titles 4 to 10 are the point's own and already passed through `shown`, so a group reuses
    // them and its name is left untranslated.
    for (size_t i = kHistoryLeadColumnCount; i < kHistoryColumnCount; ++i) {
      std::string title = name;
      title.push_back(' ');
      title.append(titles[i]);
      titles.push_back(std::move(title));
    }
  }
  return titles;
}

std::vector<std::string> MakeHistoryTexts(const HistoryPoint& point, size_t commitDigits,
                                          std::span<const std::string> groupNames) {
  // Sized in full at once, because PutLead and PutTotals assign to existing cells and do not
  // append.
  std::vector<std::string> texts(kHistoryColumnCount +
                                 groupNames.size() * kHistoryGroupColumnCount);
  PutLead(point, commitDigits, &texts);
  PutTotals(point.totals, &texts, kHistoryLeadColumnCount);
  // A folder grouping may have thousands of groups: each is found once.
  std::unordered_map<std::string_view, const HistoryTotals*> byName;
  byName.reserve(point.groups.size());
  // The keys are views into `point.groups`, which outlives the map. If a name occurs twice,
  // emplace keeps the first.
  for (const GroupTotals& group : point.groups) byName.emplace(group.group, &group.totals);
  // Stands in for a group with no files at this point: its counts show as zero and, with zero
  // divisors, both ratios as kUnmeasurableText.
  static const HistoryTotals kNone;
  // Group g starts at cell 11 + 7 * g, and a missing group still takes its seven cells, so later
  // ones do not shift.
  size_t at = kHistoryColumnCount;
  for (const std::string& name : groupNames) {
    const auto found = byName.find(name);
    PutTotals(found != byName.end() ? *found->second : kNone, &texts, at);
    at += kHistoryGroupColumnCount;
  }
  return texts;
}

std::string HistoryCsvLine(std::span<const std::string> texts) {
  std::string line;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) line.push_back(',');
    AppendCsvField(texts[i], &line);
  }
  line.append(kCsvLineEnd);
  return line;
}

std::string HistoryCsvText(const std::vector<HistoryPoint>& points) {
  // Without a `shown` function the titles stay as they are in kHistoryColumns. An empty `points`
  // still gives this line.
  std::string csv = HistoryCsvLine(HistoryTitles({}));
  for (const HistoryPoint& point : points)
    csv.append(HistoryCsvLine(MakeHistoryRowTexts(point, kHistoryFullCommitDigits)));
  return csv;
}

}  // namespace quorvix
