#include "gui/history/history_table.h"

#include <cstdio>
#include <ctime>

#include "core/list/column_table.h"
#include "core/list/row_text.h"
#include "core/listfile/csv_export.h"
#include "gui/widgets/result_list_model.h"
#include "platform/ui_text.h"

namespace quorvix {

using platform::UiText;

namespace {

struct Column {
  const char* title;
  bool alignRight;
};
constexpr std::array<Column, kHistoryColumnCount> kHistoryColumns = {{
    {QT_TRANSLATE_NOOP("Quorvix", "コミット"), false},
    {QT_TRANSLATE_NOOP("Quorvix", "日時"), false},
    {QT_TRANSLATE_NOOP("Quorvix", "件名"), false},
    {QT_TRANSLATE_NOOP("Quorvix", "タグ"), false},
    {QT_TRANSLATE_NOOP("Quorvix", "ファイル数"), true},
    {kColumns[3].title.data(), true},
    {kColumns[4].title.data(), true},
    {kColumns[5].title.data(), true},
    {QT_TRANSLATE_NOOP("Quorvix", "空行数"), true},
    {kColumns[6].title.data(), true},
    {kColumns[7].title.data(), true},
}};

std::string TrimmedEnd(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string HistoryDateText(const HistoryPoint& point) {
  const time_t local = static_cast<time_t>(point.time + int64_t{point.offset} * 60);
  std::tm tm{};
  gmtime_r(&local, &tm);
  const int offset = point.offset < 0 ? -point.offset : point.offset;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %c%02d%02d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                point.offset < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::string HistoryTagsText(const HistoryPoint& point) {
  std::string text;
  for (const std::string& tag : point.tags) {
    if (!text.empty()) text += ", ";
    text += tag;
  }
  return text;
}

std::string HistoryRatioText(int64_t comment, int64_t divisor) {
  if (divisor == 0) return std::string(kUnmeasurableText);
  return TrimmedEnd(RatioText(static_cast<double>(comment) / static_cast<double>(divisor) * 100.0));
}

HistoryRowTexts MakeHistoryRowTexts(const HistoryPoint& point, size_t commitDigits) {
  const HistoryTotals& t = point.totals;
  return {point.commit.substr(0, commitDigits),
          HistoryDateText(point),
          point.subject,
          HistoryTagsText(point),
          CountText(t.files),
          CountText(t.all),
          CountText(t.effective),
          CountText(t.comment),
          CountText(t.blank),
          HistoryRatioText(t.comment, t.effective),
          HistoryRatioText(t.comment, t.all)};
}

std::vector<ListColumn> HistoryListColumns() {
  std::vector<ListColumn> columns;
  for (const Column& column : kHistoryColumns)
    columns.push_back({UiText(column.title), column.alignRight});
  return columns;
}

std::string HistoryCsvText(const std::vector<HistoryPoint>& points) {
  const auto appendLine = [](const auto& texts, std::string* out) {
    bool first = true;
    for (const auto& text : texts) {
      if (!first) out->push_back(',');
      first = false;
      AppendCsvField(text, out);
    }
    out->append(kCsvLineEnd);
  };
  std::string csv;
  std::array<std::string_view, kHistoryColumnCount> titles;
  for (size_t i = 0; i < kHistoryColumnCount; ++i) titles[i] = kHistoryColumns[i].title;
  appendLine(titles, &csv);
  for (const HistoryPoint& point : points) appendLine(MakeHistoryRowTexts(point, 40), &csv);
  return csv;
}

}  // namespace quorvix
